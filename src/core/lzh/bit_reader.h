#pragma once

#include <cstdint>

#include "lzh/chunk_reader.h"
#include "lzh/errors.h"

namespace quillmark::lzh {

// Reads the compressed bit stream most significant bit first. Bits past the compressed data
// read as zeros in the look-ahead, but consuming any of them means the data is cut short or
// damaged: the encoder's output always ends within its own bytes, so that throws CorruptFileError
// instead of decoding on into zeros.
//
// A small value: the decoder's hot loop works on a local copy, which the compiler can keep in
// registers, and stores it back when done.
class BitReader {
public:
    BitReader(ChunkReader& chunks, std::int64_t compressedCount);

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
        if (end_ - next_ >= 8) {
            std::uint64_t word = 0;
            for (int i = 0; i < 8; ++i) word = (word << 8) | next_[i];
            lookAhead_ |= word >> lookAheadBits_;
            const unsigned bytes = (63 - lookAheadBits_) / 8;
            next_ += bytes;
            lookAheadBits_ += 8 * bytes;
        } else {
            // Through a copy, so that this object's address never escapes the hot loop.
            BitReader copy = *this;
            copy.refillByBytes();
            *this = copy;
        }
    }
    void refillByBytes();

    ChunkReader* chunks_;
    const std::uint8_t* next_ = nullptr;
    const std::uint8_t* end_ = nullptr;
    std::uint64_t lookAhead_ = 0;  // next bits, left-aligned
    unsigned lookAheadBits_ = 0;
    std::int64_t dataBitsLeft_;  // compressed bits not yet consumed
};

}  // namespace quillmark::lzh
