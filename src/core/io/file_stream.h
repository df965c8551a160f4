#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

#include "io/file_error.h"
#include "io/stream.h"

namespace quillmark {

// A byte file opened for reading, or created (truncated) for writing. Closed on destruction.
// Errors throw FileError (a std::system_error) naming the file.
class FileStream final : public Stream {
public:
    enum class Mode { Read, Create };
    FileStream(const std::filesystem::path& path, Mode mode);

    std::size_t read(std::span<std::uint8_t> buffer) override;
    void write(std::span<const std::uint8_t> bytes) override;
    std::int64_t size() const override;
    std::int64_t position() const override;
    void seek(std::int64_t position) override;

    // Flushes and closes, reporting any error; the destructor closes silently.
    void close();

    // The open file's descriptor, for calls that work on it directly (locks, copies at an
    // offset); it stays the stream's.
    int descriptor() const;

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    [[noreturn]] void fail(FileAction action) const;

    std::filesystem::path path_;
    std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace quillmark
