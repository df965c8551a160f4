#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "lzh/bit_writer.h"
#include "lzh/constants.h"

namespace quillmark::lzh {

// The bit length of p: its position class (0-13).
inline unsigned positionClass(unsigned position) {
    return static_cast<unsigned>(std::bit_width(position));
}

// Collects literals and matches in the 16384-byte item buffer and sends them as blocks, each
// with its own Huffman code tables.
//
// Item buffer: per group of 8 items a flag byte (bit 7 for the group's first item, 1 for a match),
// then the items: a literal as its byte, a match as its length symbol - 256 and p (distance - 1)
// high byte first.
class BlockEncoder {
public:
    explicit BlockEncoder(BitWriter& bits) : bits_(bits) {}
    BlockEncoder(const BlockEncoder&) = delete;
    BlockEncoder& operator=(const BlockEncoder&) = delete;

    void putLiteral(std::uint8_t byte) { putItem(byte, 0); }
    // length 3-256; position p = distance - 1, 0-8191.
    void putMatch(unsigned length, unsigned position) {
        putItem(length + kLengthSymbolOffset, position);
    }

    // Sends the last block, also when it is empty.
    void finish() { sendBlock(); }

private:
    static constexpr unsigned kLiteralLengthFrequencies = 2 * kLiteralLengthSymbols - 1;
    static constexpr unsigned kPositionFrequencies = 2 * kPositionSymbols - 1;
    static constexpr unsigned kCodeLengthFrequencies = 2 * kCodeLengthSymbols - 1;

    void putItem(unsigned symbol, unsigned position) {
        if ((flagMask_ >>= 1) == 0) startGroup();
        items_[itemIndex_++] = static_cast<std::uint8_t>(symbol);
        ++literalLengthFrequencies_[symbol];
        if (symbol >= 256) {
            items_[flagIndex_] |= static_cast<std::uint8_t>(flagMask_);
            items_[itemIndex_++] = static_cast<std::uint8_t>(position >> 8);
            items_[itemIndex_++] = static_cast<std::uint8_t>(position);
            ++positionFrequencies_[positionClass(position)];
        }
    }
    // Reserves the flag byte of the next 8 items, sending the block first when the buffer is full.
    void startGroup();
    void sendBlock();
    // Calls visit(symbol, extraBits, extraValue) for each code-length symbol that sends the first
    // usedLengths literal/length code lengths, zero runs folded into symbols 0, 1 and 2.
    template <typename Visit>
    void forEachCodeLengthSymbol(unsigned usedLengths, Visit&& visit) const;
    void countCodeLengthFrequencies(unsigned usedLengths);
    void writeCodeLengthLengths(unsigned entries, unsigned countBits, unsigned specialIndex);
    void writeLiteralLengthLengths(unsigned usedLengths);
    void writeCodeLength(unsigned symbol) {
        bits_.putBits(codeLengthLengths_[symbol], codeLengthCodes_[symbol]);
    }
    // The block's items with the codes just built.
    void writeItems(unsigned itemCount);
    unsigned usedLiteralLengths() const;

    BitWriter& bits_;
    std::array<std::uint8_t, kItemBufferSize> items_{};
    unsigned itemIndex_ = 0;
    unsigned flagIndex_ = 0;
    unsigned flagMask_ = 0;

    std::array<std::uint32_t, kLiteralLengthFrequencies> literalLengthFrequencies_{};
    std::array<std::uint32_t, kPositionFrequencies> positionFrequencies_{};
    std::array<std::uint32_t, kCodeLengthFrequencies> codeLengthFrequencies_{};
    std::array<std::uint8_t, kLiteralLengthSymbols> literalLengthLengths_{};
    std::array<std::uint16_t, kLiteralLengthSymbols> literalLengthCodes_{};
    // Shared by the code-length code and the position code.
    std::array<std::uint8_t, kCodeLengthSymbols> codeLengthLengths_{};
    std::array<std::uint16_t, kCodeLengthSymbols> codeLengthCodes_{};
};

}  // namespace quillmark::lzh
