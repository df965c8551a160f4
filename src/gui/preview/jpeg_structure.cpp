#include "preview/jpeg_structure.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace quillmark {
namespace {

// Forward-only reading of a file in large blocks.
class ByteScanner {
public:
    explicit ByteScanner(std::FILE* file) : file_(file) {}

    // The next byte, or -1 at the end of the data.
    int next() {
        if (position_ == end_ && !refill()) {
            return -1;
        }
        return buffer_[position_++];
    }

    // Moves past the next FF byte; false when there is none.
    bool skipPastFF() {
        for (;;) {
            const void* found = std::memchr(buffer_.data() + position_, 0xFF, end_ - position_);
            if (found != nullptr) {
                position_ = static_cast<const std::uint8_t*>(found) - buffer_.data() + 1;
                return true;
            }
            if (!refill()) {
                return false;
            }
        }
    }

    // Moves `count` bytes on; false when the data ends first.
    bool skip(long count) {
        const long buffered = static_cast<long>(end_ - position_);
        if (count <= buffered) {
            position_ += static_cast<std::size_t>(count);
            return true;
        }
        position_ = end_;
        if (std::fseek(file_, count - buffered - 1, SEEK_CUR) != 0) {
            return false;
        }
        return next() >= 0;  // the last byte skipped must exist
    }

private:
    bool refill() {
        position_ = 0;
        end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        return end_ > 0;
    }

    std::FILE* file_;
    std::array<std::uint8_t, 1 << 16> buffer_{};
    std::size_t position_ = 0;
    std::size_t end_ = 0;
};

bool standalone(int marker) {
    // Stuffed zero, TEM, restart markers and SOI carry no length.
    return marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

bool endsWithEndOfImage(std::FILE* file) {
    std::uint8_t tail[2] = {};
    return std::fseek(file, -2, SEEK_END) == 0 && std::fread(tail, 1, 2, file) == 2 &&
           tail[0] == 0xFF && tail[1] == 0xD9;
}

}  // namespace

JpegStructure examineJpegStructure(std::FILE* file) {
    std::uint8_t start[2] = {};
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(start, 1, 2, file) != 2 ||
        start[0] != 0xFF || start[1] != 0xD8) {
        return JpegStructure::NotJpeg;
    }
    if (endsWithEndOfImage(file)) {
        return JpegStructure::Complete;
    }
    if (std::fseek(file, 2, SEEK_SET) != 0) {
        return JpegStructure::Truncated;
    }
    ByteScanner scanner(file);
    for (;;) {
        // Bytes between markers are entropy-coded data (or garbage a decoder skips).
        if (!scanner.skipPastFF()) {
            return JpegStructure::Truncated;
        }
        int marker = scanner.next();
        while (marker == 0xFF) {
            marker = scanner.next();
        }
        if (marker < 0) {
            return JpegStructure::Truncated;
        }
        if (marker == 0xD9) {
            return JpegStructure::Complete;
        }
        if (standalone(marker)) {
            continue;
        }
        const int high = scanner.next();
        const int low = scanner.next();
        if (low < 0) {
            return JpegStructure::Truncated;
        }
        const long length = high << 8 | low;
        if (length < 2) {
            return JpegStructure::Complete;
        }
        if (!scanner.skip(length - 2)) {
            return JpegStructure::Truncated;
        }
    }
}

}  // namespace quillmark
