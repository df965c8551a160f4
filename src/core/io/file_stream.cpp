/*
 * Wraps a stdio FILE in the Stream interface and turns each failing stdio call into a FileError
 * for the stream's path.
 */
#include "io/file_stream.h"

#include <stdio.h>

#include <cerrno>
#include <string>

#include "io/file_error.h"

namespace quillmark {

FileStream::FileStream(const std::filesystem::path& path, Mode mode)
    : path_(path), file_(std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "wb")) {
    if (!file_) fail(mode == Mode::Read ? FileAction::Open : FileAction::Create);
}

void FileStream::fail(FileAction action) const {
    // Falls back to EIO when stdio failed without setting errno, so the error never carries 0.
    throw FileError(errno ? errno : EIO, action, path_);
}

std::size_t FileStream::read(std::span<std::uint8_t> buffer) {
    const auto count = std::fread(buffer.data(), 1, buffer.size(), file_.get());
    // A short count alone means the end of the file; only the stream's error flag makes it a
    // failure.
    if (count < buffer.size() && std::ferror(file_.get())) fail(FileAction::Read);
    return count;
}

void FileStream::write(std::span<const std::uint8_t> bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
        fail(FileAction::Write);
}

// Measures by seeking to the end and back to the saved position, so on success the position seen
// by callers is unchanged.
std::int64_t FileStream::size() const {
    const auto here = ::ftello(file_.get());
    if (here < 0 || ::fseeko(file_.get(), 0, SEEK_END) != 0) fail(FileAction::Read);
    const auto end = ::ftello(file_.get());
    if (::fseeko(file_.get(), here, SEEK_SET) != 0) fail(FileAction::Read);
    return end;
}

std::int64_t FileStream::position() const {
    const auto here = ::ftello(file_.get());
    if (here < 0) fail(FileAction::Read);
    return here;
}

void FileStream::seek(std::int64_t position) {
    if (::fseeko(file_.get(), position, SEEK_SET) != 0) fail(FileAction::Read);
}

int FileStream::descriptor() const { return ::fileno(file_.get()); }

void FileStream::close() {
    if (!file_) return;
    // The FILE is released first, so the destructor cannot close it a second time even when fclose
    // fails, and later calls return at once.
    auto* f = file_.release();
    if (std::fclose(f) != 0) fail(FileAction::Close);
}

}  // namespace quillmark
