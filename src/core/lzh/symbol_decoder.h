#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "lzh/bit_reader.h"
#include "lzh/constants.h"

namespace quillmark::lzh {

// Decodes literal/length symbols and match positions from the bits given, reading each block's
// code tables when the previous block's items are used up.
class SymbolDecoder {
public:
    SymbolDecoder() = default;
    SymbolDecoder(const SymbolDecoder&) = delete;
    SymbolDecoder& operator=(const SymbolDecoder&) = delete;

    // A byte (0-255) or a match length symbol (256-509, length = symbol - 253).
    unsigned nextLiteralLength(BitReader& bits) {
        if (itemsLeft_ == 0) {
            BitReader copy = bits;  // keeps the caller's reader out of memory
            startBlock(copy);
            bits = copy;
        }
        --itemsLeft_;
        const std::uint32_t ahead = bits.peek16();
        const std::uint32_t entry = literalLengthEntries_[ahead >> (16 - kLiteralLengthTableBits)];
        if ((entry & kResolved) == 0) {
            // A longer code: walk the tree below the table entry.
            const unsigned symbol = walkTree(entry, kLiteralLengthSymbols, ahead, 1u << 3);
            bits.skip(literalLengthLengths_[symbol]);
            return symbol;
        }
        bits.skip((entry >> 16) & 0xFF);
        return entry & 0xFFFF;
    }

    // The match position p = distance - 1.
    unsigned nextPosition(BitReader& bits) {
        const std::uint32_t ahead = bits.peek16();
        unsigned symbol = codeLengthTable_[ahead >> (16 - kCodeLengthTableBits)];
        if (symbol >= kPositionSymbols) symbol = walkTree(symbol, kPositionSymbols, ahead, 1u << 7);
        bits.skip(codeLengthLengths_[symbol]);
        if (symbol == 0) return 0;
        return (1u << (symbol - 1)) + bits.get(symbol - 1);
    }

private:
    unsigned walkTree(unsigned node, unsigned symbols, std::uint32_t ahead,
                      std::uint32_t mask) const {
        do {
            node = (ahead & mask) ? right_[node] : left_[node];
            mask >>= 1;
        } while (node >= symbols);
        return node;
    }

    void startBlock(BitReader& bits);
    void readCodeLengthLengths(BitReader& bits, unsigned entries, unsigned countBits,
                               unsigned specialIndex);
    void readLiteralLengthLengths(BitReader& bits);
    void fillLiteralLengthEntries();

    std::uint16_t itemsLeft_ = 0;
    std::array<std::uint8_t, kLiteralLengthSymbols> literalLengthLengths_{};
    std::array<std::uint16_t, 1u << kLiteralLengthTableBits> literalLengthTable_{};
    // The table with each symbol's code length beside it, for one look-up per symbol: a symbol s
    // of length L as kResolved | L << 16 | s; a tree node as its number.
    static constexpr std::uint32_t kResolved = 0x80000000u;
    std::array<std::uint32_t, 1u << kLiteralLengthTableBits> literalLengthEntries_{};
    // Shared by the code-length code and the position code.
    std::array<std::uint8_t, kCodeLengthSymbols> codeLengthLengths_{};
    std::array<std::uint16_t, 1u << kCodeLengthTableBits> codeLengthTable_{};
    std::array<std::uint16_t, kLiteralLengthNodes> left_{};
    std::array<std::uint16_t, kLiteralLengthNodes> right_{};
};

}  // namespace quillmark::lzh
