#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "io/stream.h"
#include "lzh/constants.h"

namespace quillmark::lzh {

// Fetches the compressed bytes in 8192-byte chunks, one source read each, never reading past
// the compressed count.
class ChunkReader {
public:
    ChunkReader(Stream& source, std::int64_t compressedCount)
        : source_(source), left_(compressedCount) {}
    ChunkReader(const ChunkReader&) = delete;
    ChunkReader& operator=(const ChunkReader&) = delete;

    // The next chunk; empty once the compressed bytes are used up.
    std::span<const std::uint8_t> next();

private:
    Stream& source_;
    std::int64_t left_;
    std::array<std::uint8_t, kChunkSize> chunk_{};
};

}  // namespace quillmark::lzh
