#pragma once

#include <array>
#include <cstdint>

#include "lzh_constants.h"
#include "lzh_errors.h"
#include "stream.h"

namespace quillmark::lzh {

// Reads the compressed bit stream most significant bit first, fetching the source in 8192-byte
// chunks. Bits past the compressed data read as zeros in the look-ahead, but consuming any of
// them means the data is cut short or damaged: the encoder's output always ends within its own
// bytes, so that throws ECorruptFile instead of decoding on into zeros.
class BitReader {
public:
    BitReader(Stream& source, std::int64_t compressedCount);
    BitReader(const BitReader&) = delete;
    BitReader& operator=(const BitReader&) = delete;

    // The next 16 bits, not consumed.
    std::uint32_t peek16() const { return static_cast<std::uint32_t>(lookAhead_ >> 48); }

    // Consumes count bits (count <= 16).
    void skip(unsigned count) {
        lookAhead_ <<= count;
        lookAheadBits_ -= count;
        dataBitsLeft_ -= count;
        if (dataBitsLeft_ < 0) throwCorruptCompressedData();
        if (lookAheadBits_ < 16) refill();
    }

    // Consumes count bits (count <= 16) and returns them.
    std::uint32_t get(unsigned count) {
        const std::uint32_t value = peek16() >> (16 - count);
        skip(count);
        return value;
    }

private:
    // Tops the look-ahead up to at least 57 bits. Bits beyond the count are either zeros or the
    // stream's own next bits, so OR-ing a whole word in and counting only whole bytes is exact.
    void refill() {
        if (chunkEnd_ - chunkPos_ >= 8) {
            std::uint64_t word = 0;
            for (int i = 0; i < 8; ++i) word = (word << 8) | chunk_[chunkPos_ + i];
            lookAhead_ |= word >> lookAheadBits_;
            const unsigned bytes = (63 - lookAheadBits_) / 8;
            chunkPos_ += bytes;
            lookAheadBits_ += 8 * bytes;
        } else {
            refillByBytes();
        }
    }
    void refillByBytes();
    std::uint8_t nextByte();

    Stream& source_;
    std::int64_t sourceLeft_;     // compressed bytes not yet read from the source
    std::int64_t dataBitsLeft_;   // compressed bits not yet consumed
    std::array<std::uint8_t, kChunkSize> chunk_{};
    std::size_t chunkPos_ = 0;
    std::size_t chunkEnd_ = 0;
    std::uint64_t lookAhead_ = 0;  // next bits, left-aligned
    unsigned lookAheadBits_ = 0;
};

}  // namespace quillmark::lzh
