/*
 * Refills the bit reader's left-aligned look-ahead byte by byte, fetching chunks as they run out.
 */
#include "lzh/bit_reader.h"

#include <algorithm>

namespace quillmark::lzh {

BitReader::BitReader(ChunkReader& chunks, std::int64_t compressedCount)
    : chunks_(&chunks), dataBitsLeft_(8 * std::max<std::int64_t>(compressedCount, 0)) {
    refillByBytes();
}

void BitReader::refillByBytes() {
    while (lookAheadBits_ <= 56) {
        if (next_ == end_) {
            const auto chunk = chunks_->next();
            next_ = chunk.data();
            end_ = chunk.data() + chunk.size();
        }
        // Once the chunks are exhausted, zero bytes are shifted in; skip throws if any of them is
        // consumed.
        const std::uint64_t byte = next_ != end_ ? *next_++ : 0;
        lookAhead_ |= byte << (56 - lookAheadBits_);
        lookAheadBits_ += 8;
    }
}

}  // namespace quillmark::lzh
