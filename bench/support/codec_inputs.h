#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillmark::bench {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kInputSize = 1 << 20;

// The codecs' inputs, made once per run: 0 gives 1 MiB of English-like text, 1 gives 1 MiB of
// random bytes.
const Bytes& input(int kind);

}  // namespace quillmark::bench
