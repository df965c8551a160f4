#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "lzh_bit_reader.h"
#include "lzh_constants.h"

namespace quillmark::lzh {

// Decodes literal/length symbols and match positions, reading each block's code tables when the
// previous block's items are used up.
class SymbolDecoder {
public:
    explicit SymbolDecoder(BitReader& bits) : bits_(bits) {}
    SymbolDecoder(const SymbolDecoder&) = delete;
    SymbolDecoder& operator=(const SymbolDecoder&) = delete;

    // A byte (0-255) or a match length symbol (256-509, length = symbol - 253).
    unsigned nextLiteralLength() {
        if (itemsLeft_ == 0) startBlock();
        --itemsLeft_;
        const std::uint32_t ahead = bits_.peek16();
        unsigned symbol = literalLengthTable_[ahead >> (16 - kLiteralLengthTableBits)];
        if (symbol >= kLiteralLengthSymbols) symbol = walkTree(symbol, kLiteralLengthSymbols, ahead, 1u << 3);
        bits_.skip(literalLengthLengths_[symbol]);
        return symbol;
    }

    // The match position p = distance - 1.
    unsigned nextPosition() {
        const std::uint32_t ahead = bits_.peek16();
        unsigned symbol = codeLengthTable_[ahead >> (16 - kCodeLengthTableBits)];
        if (symbol >= kPositionSymbols) symbol = walkTree(symbol, kPositionSymbols, ahead, 1u << 7);
        bits_.skip(codeLengthLengths_[symbol]);
        if (symbol == 0) return 0;
        return (1u << (symbol - 1)) + bits_.get(symbol - 1);
    }

private:
    unsigned walkTree(unsigned node, unsigned symbols, std::uint32_t ahead, std::uint32_t mask) const {
        do {
            node = (ahead & mask) ? right_[node] : left_[node];
            mask >>= 1;
        } while (node >= symbols);
        return node;
    }

    void startBlock();
    void readCodeLengthLengths(unsigned entries, unsigned countBits, unsigned specialIndex);
    void readLiteralLengthLengths();

    BitReader& bits_;
    std::uint16_t itemsLeft_ = 0;
    std::array<std::uint8_t, kLiteralLengthSymbols> literalLengthLengths_{};
    std::array<std::uint16_t, 1u << kLiteralLengthTableBits> literalLengthTable_{};
    // Shared by the code-length code and the position code.
    std::array<std::uint8_t, kCodeLengthSymbols> codeLengthLengths_{};
    std::array<std::uint16_t, 1u << kCodeLengthTableBits> codeLengthTable_{};
    std::array<std::uint16_t, kLiteralLengthNodes> left_{};
    std::array<std::uint16_t, kLiteralLengthNodes> right_{};
};

}  // namespace quillmark::lzh
