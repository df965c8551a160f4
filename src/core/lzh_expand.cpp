/*
 * LHAExpand reads a 4-byte expanded length and checks it against a bound derived from the
 * compressed size. It then decodes chunks of up to kChunkSize bytes and writes each one straight
 * from the window. WindowDecoder stores literals and turns each length symbol plus position into a
 * copy from earlier window bytes. A copy cut at a chunk's end is kept in copyLeft_/copySource_ and
 * resumed at the next decode call.
 */
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "lzh.h"
#include "lzh_bit_reader.h"
#include "lzh_constants.h"
#include "lzh_errors.h"
#include "lzh_expanded_limit.h"
#include "lzh_stream_io.h"
#include "lzh_symbol_decoder.h"

namespace quillmark {
namespace {

using namespace lzh;

// The 8192-byte window, which is also the output chunk, and a match cut at a chunk's end.
class WindowDecoder {
public:
    explicit WindowDecoder(BitReader& bits) : symbols_(bits) {}

    // Decodes count (1..8192) bytes into the window's start.
    std::span<const std::uint8_t> decode(unsigned count) {
        unsigned r = 0;
        // A match left unfinished by the previous chunk is finished first and may fill this chunk
        // alone.
        if (copyLeft_ > 0 && copy(r, count)) return std::span(window_).first(count);
        for (;;) {
            const unsigned symbol = symbols_.nextLiteralLength();
            if (symbol < 256) {
                window_[r] = static_cast<std::uint8_t>(symbol);
                if (++r == count) break;
            } else {
                copyLeft_ = symbol - kLengthSymbolOffset;
                // The window wraps: with r 3 and position 9, (3 - 10) & mask is 8185 for mask
                // 8191, so the copy starts 7 bytes before the end of the previous full chunk.
                copySource_ = (r - symbols_.nextPosition() - 1) & kDictionaryMask;
                if (copy(r, count)) break;
            }
        }
        return std::span(window_).first(count);
    }

private:
    // Copies the pending match; true when the chunk is full.
    bool copy(unsigned& r, unsigned count) {
        while (copyLeft_ > 0) {
            // Copying one byte at a time lets a match overlap its own output; a distance of 1
            // repeats a single byte.
            window_[r] = window_[copySource_];
            copySource_ = (copySource_ + 1) & kDictionaryMask;
            --copyLeft_;
            if (++r == count) return true;
        }
        return false;
    }

    SymbolDecoder symbols_;
    std::array<std::uint8_t, kDictionarySize> window_{};
    unsigned copyLeft_ = 0;
    unsigned copySource_ = 0;
};

}  // namespace

void LHAExpand(Stream& source, Stream& dest) {
    const std::int64_t available = source.size() - source.position();
    std::int32_t remaining = lzh::readInt32(source);
    // The 4 length bytes just read are not part of the compressed bits.
    const std::int64_t compressedCount = available - 4;
    // The claimed length is checked before any decoding, against the most that compressedCount
    // bytes can expand to.
    if (remaining > lzh::maxExpandedLength(compressedCount)) lzh::throwCorruptCompressedData();

    auto bits = std::make_unique<BitReader>(source, compressedCount);
    auto window = std::make_unique<WindowDecoder>(*bits);
    while (remaining > 0) {
        const auto count = static_cast<unsigned>(std::min<std::int32_t>(remaining, kChunkSize));
        dest.write(window->decode(count));
        remaining -= static_cast<std::int32_t>(count);
    }
}

}  // namespace quillmark
