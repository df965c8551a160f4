/*
 * Reads the compressed bytes one chunk at a time, counting down what is left.
 */
#include "lzh/chunk_reader.h"

#include <algorithm>

namespace quillmark::lzh {

std::span<const std::uint8_t> ChunkReader::next() {
    // A negative left_ clamps to zero; the last chunk may be short.
    const auto size = static_cast<std::size_t>(std::clamp<std::int64_t>(left_, 0, kChunkSize));
    if (size == 0) return {};
    source_.readExact(std::span(chunk_).first(size));
    left_ -= static_cast<std::int64_t>(size);
    return std::span(chunk_).first(size);
}

}  // namespace quillmark::lzh
