#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace quillmark {

// Reads an open file descriptor (not owned) from its current position through a fixed buffer,
// counting the offset it has reached. Skipping moves the file position of a regular file
// without reading what is skipped, so walking over large parts costs no memory and little time.
// Errors throw std::system_error naming path.
class BufferedFileReader {
public:
    BufferedFileReader(int fd, std::filesystem::path path, std::size_t bufferSize = 1 << 16);

    // The offset of the next byte to be read, from the start of the file.
    std::int64_t offset() const { return offset_; }
    // The size of a regular file when the reader was made; -1 for other files.
    std::int64_t size() const { return size_; }

    // Reads up to buffer.size() bytes; fewer only at the end of the file.
    std::size_t read(std::span<std::uint8_t> buffer);
    // Skips up to count bytes; returns how many there were (fewer only at the end).
    std::int64_t skip(std::int64_t count);
    // The next byte, or -1 at the end of the file.
    int next();

private:
    bool fill();

    int fd_;
    std::filesystem::path path_;
    std::vector<std::uint8_t> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::int64_t offset_ = 0;
    std::int64_t size_ = -1;
};

}  // namespace quillmark
