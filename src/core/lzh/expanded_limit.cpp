#include "lzh/expanded_limit.h"

#include <algorithm>

#include "lzh/constants.h"

namespace quillmark::lzh {

// Every block the encoder sends starts with at least 43 bits: the 16-bit item count, the
// code-length code (10 bits at least), the literal/length lengths (9) and the position code (8).
// Its items fill at most the 16384-byte item buffer, 3 bytes a match, each match at most 256
// bytes long; a block with codes of one symbol spends no bits on its items at all.
// Counting 40 bits a block keeps a margin.
std::int64_t maxExpandedLength(std::int64_t compressedCount) {
    constexpr std::int64_t kMinBlockBits = 40;
    constexpr std::int64_t kMaxBlockBytes = std::int64_t{kItemBufferSize / 3} * kMaxMatch;
    const std::int64_t blocks = std::max<std::int64_t>(compressedCount, 0) * 8 / kMinBlockBits + 1;
    return blocks * kMaxBlockBytes;
}

}  // namespace quillmark::lzh
