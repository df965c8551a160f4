#pragma once

#include <cstdint>
#include <span>

namespace quillmark::lzh {

// Builds the block's Huffman code for symbols 0..n-1 from their frequencies.
// frequencies holds 2n - 1 entries: the symbols' counts, then room for the inner nodes.
// Writes every symbol's code length (at most 16, 0 when unused) and the canonical codes.
// Returns the root: an inner node number (>= n) when two or more symbols occur, else the single
// symbol that occurs (0 when none does); such a one-symbol code has all lengths 0.
unsigned buildHuffmanCode(std::span<std::uint32_t> frequencies, unsigned n,
                          std::span<std::uint8_t> lengths, std::span<std::uint16_t> codes);

}  // namespace quillmark::lzh
