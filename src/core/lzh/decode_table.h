#pragma once

#include <cstdint>
#include <span>

namespace quillmark::lzh {

// Fills a decode table of 2^tableBits entries for the code lengths of symbols 0..n-1: codes up to
// tableBits long resolve by one look-up; longer ones lead to inner nodes (numbered from n) of a
// small tree in left/right, walked one bit at a time.
// Throws CorruptFileError when the lengths do not form a complete prefix code. Lengths that are all
// zero are accepted and leave the table as it was. Lengths must be at most 16.
void buildDecodeTable(std::span<const std::uint8_t> lengths, int tableBits,
                      std::span<std::uint16_t> table, std::span<std::uint16_t> left,
                      std::span<std::uint16_t> right);

}  // namespace quillmark::lzh
