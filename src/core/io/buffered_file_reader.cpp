/*
 * Implements a reader that pulls bytes from a descriptor in buffer-sized reads and tracks the file
 * offset of the next byte it hands out. next, read and skip call fill only when the buffer is
 * empty. On a regular file, skip drops the buffer and seeks instead of reading.
 */
#include "io/buffered_file_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "io/file_error.h"

namespace quillmark {

BufferedFileReader::BufferedFileReader(int fd, std::filesystem::path path, std::size_t bufferSize)
    : fd_(fd), path_(std::move(path)), buffer_(bufferSize) {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        throw FileError(errno, FileAction::Read, path_);
    }
    // Only a regular file whose position can be queried gets a real starting offset and size; for
    // a pipe or terminal, offset starts at 0 and size stays -1, which later makes skip read and
    // discard.
    const off_t here = S_ISREG(info.st_mode) ? ::lseek(fd_, 0, SEEK_CUR) : -1;
    if (here >= 0) {
        offset_ = here;
        size_ = info.st_size;
    }
}

bool BufferedFileReader::fill() {
    // The buffer is emptied before reading, so a failed or empty read leaves nothing buffered; the
    // result is false only when read returns 0, at the end of the file.
    begin_ = end_ = 0;
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        // An interrupted read is retried rather than reported.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            throw FileError(errno, FileAction::Read, path_);
        }
        end_ = static_cast<std::size_t>(got);
        return got > 0;
    }
}

int BufferedFileReader::next() {
    if (begin_ == end_ && !fill()) return -1;
    ++offset_;
    return buffer_[begin_++];
}

std::size_t BufferedFileReader::read(std::span<std::uint8_t> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        if (begin_ == end_ && !fill()) break;
        const std::size_t now = std::min(buffer.size() - done, end_ - begin_);
        std::memcpy(buffer.data() + done, buffer_.data() + begin_, now);
        begin_ += now;
        done += now;
    }
    offset_ += static_cast<std::int64_t>(done);
    return done;
}

std::int64_t BufferedFileReader::skip(std::int64_t count) {
    const auto buffered = static_cast<std::int64_t>(end_ - begin_);
    // What is already buffered covers the skip, so it is consumed in place with no system call.
    if (count <= buffered) {
        begin_ += static_cast<std::size_t>(count);
        offset_ += count;
        return count;
    }
    if (size_ >= 0) {
        // A regular file: move past what is skipped without reading it.
        const std::int64_t target = std::min(offset_ + count, std::max(size_, offset_ + buffered));
        if (::lseek(fd_, target, SEEK_SET) < 0) {
            throw FileError(errno, FileAction::Read, path_);
        }
        // The buffered bytes all lie before target, so they are dropped.
        begin_ = end_ = 0;
        const std::int64_t skipped = target - offset_;
        offset_ = target;
        return skipped;
    }
    std::int64_t skipped = 0;
    // A file that cannot seek is read and discarded one buffer at a time until count is reached or
    // the file ends.
    while (skipped < count) {
        if (begin_ == end_ && !fill()) break;
        const auto now = std::min<std::int64_t>(count - skipped, end_ - begin_);
        begin_ += static_cast<std::size_t>(now);
        skipped += now;
    }
    offset_ += skipped;
    return skipped;
}

}  // namespace quillmark
