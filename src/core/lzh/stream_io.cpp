/*
 * Reads and writes little-endian 32-bit values over streams. readUpTo keeps calling read, because
 * a single call may return fewer bytes than asked, and readInt32 relies on it to tell an ended
 * source from a short read.
 */
#include "lzh/stream_io.h"

#include <array>

#include "lzh/errors.h"

namespace quillmark::lzh {

std::size_t readUpTo(Stream& source, std::span<std::uint8_t> buffer) {
    std::size_t total = 0;
    while (total < buffer.size()) {
        const std::size_t got = source.read(buffer.subspan(total));
        // A read of zero bytes is taken as the end of the source.
        if (got == 0) break;
        total += got;
    }
    return total;
}

void writeInt32(Stream& dest, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    const std::array<std::uint8_t, 4> bytes{
        static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
        static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    dest.write(bytes);
}

std::int32_t readInt32(Stream& source) {
    std::array<std::uint8_t, 4> bytes{};
    if (readUpTo(source, bytes) != bytes.size()) throwCorruptCompressedData();
    // The top byte is widened to unsigned before its 24-bit shift so it cannot land in a promoted
    // int's sign bit; bytes 01 00 00 80 give 0x80000001, which the cast turns negative.
    const std::uint32_t bits = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                               (static_cast<std::uint32_t>(bytes[3]) << 24);
    return static_cast<std::int32_t>(bits);
}

}  // namespace quillmark::lzh
