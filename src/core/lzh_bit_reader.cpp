/*
 * Holds the slower paths of BitReader: the constructor's first fill, topping up one byte at a time
 * near a chunk's end, and chunk reads capped at the compressed byte count.
 */
#include "lzh_bit_reader.h"

#include <algorithm>
#include <span>

namespace quillmark::lzh {

BitReader::BitReader(Stream& source, std::int64_t compressedCount)
    : source_(source), sourceLeft_(std::max<std::int64_t>(compressedCount, 0)),
      dataBitsLeft_(8 * sourceLeft_) {
    refill();
}

void BitReader::refillByBytes() {
    while (lookAheadBits_ <= 56) {
        lookAhead_ |= static_cast<std::uint64_t>(nextByte()) << (56 - lookAheadBits_);
        lookAheadBits_ += 8;
    }
}

std::uint8_t BitReader::nextByte() {
    if (chunkPos_ == chunkEnd_) {
        // Past the compressed data this returns zero bytes; dataBitsLeft_ in skip keeps any of
        // them from being consumed.
        if (sourceLeft_ == 0) return 0;
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(sourceLeft_, kChunkSize));
        source_.readExact(std::span(chunk_).first(want));
        sourceLeft_ -= static_cast<std::int64_t>(want);
        chunkPos_ = 0;
        chunkEnd_ = want;
    }
    return chunk_[chunkPos_++];
}

}  // namespace quillmark::lzh
