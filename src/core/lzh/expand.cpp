#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "lzh/bit_reader.h"
#include "lzh/chunk_reader.h"
#include "lzh/constants.h"
#include "lzh/errors.h"
#include "lzh/expanded_limit.h"
#include "lzh/lzh.h"
#include "lzh/stream_io.h"
#include "lzh/symbol_decoder.h"

namespace quillmark {
namespace {

using namespace lzh;

// The 8192-byte window, which is also the output chunk, and a match cut at a chunk's end.
class WindowDecoder {
public:
    WindowDecoder(Stream& source, std::int64_t compressedCount)
        : chunks_(source, compressedCount), bits_(chunks_, compressedCount) {}
    WindowDecoder(const WindowDecoder&) = delete;
    WindowDecoder& operator=(const WindowDecoder&) = delete;

    // Decodes count (1..8192) bytes into the window's start.
    std::span<const std::uint8_t> decode(unsigned count) {
        unsigned r = 0;
        if (copyLeft_ > 0) r = copy(0, copySource_, copyLeft_, count);
        BitReader bits = bits_;
        while (r < count) {
            const unsigned symbol = symbols_.nextLiteralLength(bits);
            if (symbol < 256) {
                window_[r++] = static_cast<std::uint8_t>(symbol);
            } else {
                const unsigned length = symbol - kLengthSymbolOffset;
                const unsigned source = (r - symbols_.nextPosition(bits) - 1) & kDictionaryMask;
                r = copy(r, source, length, count);
            }
        }
        bits_ = bits;
        return std::span(window_).first(count);
    }

private:
    // Copies length bytes from source to r, stopping at count with the rest left pending;
    // returns the new r.
    unsigned copy(unsigned r, unsigned source, unsigned length, unsigned count) {
        const unsigned now = std::min(length, count - r);
        std::uint8_t* const window = window_.data();
        unsigned i = 0;
        if (source < r && r - source >= 8) {
            // At least 8 behind and no wrap: whole words never read bytes this copy writes.
            for (; i + 8 <= now; i += 8) {
                std::uint64_t word;
                std::memcpy(&word, window + source + i, 8);
                std::memcpy(window + r + i, &word, 8);
            }
        }
        for (; i < now; ++i) window[r + i] = window[(source + i) & kDictionaryMask];
        copyLeft_ = length - now;
        copySource_ = (source + now) & kDictionaryMask;
        return r + now;
    }

    ChunkReader chunks_;
    BitReader bits_;
    SymbolDecoder symbols_;
    std::array<std::uint8_t, kDictionarySize> window_{};
    unsigned copyLeft_ = 0;
    unsigned copySource_ = 0;
};

}  // namespace

void lzhExpand(Stream& source, Stream& dest, std::int64_t expandedLimit) {
    const std::int64_t available = source.size() - source.position();
    std::int32_t remaining = lzh::readInt32(source);
    const std::int64_t compressedCount = available - 4;
    if (remaining > expandedLimit || remaining > lzh::maxExpandedLength(compressedCount)) {
        lzh::throwCorruptCompressedData();
    }

    auto window = std::make_unique<WindowDecoder>(source, compressedCount);
    while (remaining > 0) {
        const auto count = static_cast<unsigned>(std::min<std::int32_t>(remaining, kChunkSize));
        dest.write(window->decode(count));
        remaining -= static_cast<std::int32_t>(count);
    }
}

}  // namespace quillmark
