#pragma once

#include <cstdint>

namespace quillmark::lzh {

// The largest expanded length that compressedCount bytes of encoder output can stand for.
// A stored length beyond it cannot come from the encoder and is rejected before decoding.
std::int64_t maxExpandedLength(std::int64_t compressedCount);

}  // namespace quillmark::lzh
