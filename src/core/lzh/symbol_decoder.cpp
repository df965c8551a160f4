/*
 * Reads a block header in a fixed order: a 16-bit item count, then the code-length code, then the
 * literal/length lengths sent with that code, then the position code. buildDecodeTable turns each
 * set of lengths into a look-up table and a tree in left_/right_. A count of zero instead names a
 * single symbol: the whole table is filled with it and every length is zero, so decoding it
 * consumes no bits. Any count or run that does not fit throws through throwCorruptCompressedData.
 */
#include "lzh/symbol_decoder.h"

#include <algorithm>

#include "lzh/decode_table.h"
#include "lzh/errors.h"

namespace quillmark::lzh {

void SymbolDecoder::startBlock(BitReader& bits) {
    itemsLeft_ = static_cast<std::uint16_t>(bits.get(16));
    // The position code is read last because it overwrites codeLengthLengths_ and
    // codeLengthTable_, which the literal/length lengths still need while they are being read.
    readCodeLengthLengths(bits, kCodeLengthSymbols, kCodeLengthCountBits, kCodeLengthSpecialIndex);
    readLiteralLengthLengths(bits);
    // With specialIndex 0 the zero-run check never matches, because i is at least 1 after each
    // entry.
    readCodeLengthLengths(bits, kPositionSymbols, kPositionCountBits, 0);
}

// Lengths of the code-length code or of the position code: 0-6 in 3 bits, 7 and more as a run of
// one-bits ended by a zero-bit; after entry specialIndex - 1 a 2-bit count of zero lengths.
void SymbolDecoder::readCodeLengthLengths(BitReader& bits, unsigned entries, unsigned countBits,
                                          unsigned specialIndex) {
    const unsigned count = bits.get(countBits);
    if (count == 0) {
        const unsigned only = bits.get(countBits);
        // The single symbol must be a valid index, or the filled table would hand out a symbol
        // with no length entry.
        if (only >= entries) throwCorruptCompressedData();
        std::fill_n(codeLengthLengths_.begin(), entries, 0);
        codeLengthTable_.fill(static_cast<std::uint16_t>(only));
        return;
    }
    if (count > entries) throwCorruptCompressedData();
    unsigned i = 0;
    while (i < count) {
        const std::uint32_t ahead = bits.peek16();
        // The top 3 bits give 0-7. A 7 is extended by each following one-bit. For example, 111 1 0
        // is length 8 and consumes 5 bits (3 + 1 + the ending zero), which is length - 3.
        unsigned length = ahead >> 13;
        if (length == 7) {
            for (std::uint32_t mask = 1u << 12; ahead & mask; mask >>= 1) ++length;
        }
        if (length > kMaxCodeLength) throwCorruptCompressedData();
        bits.skip(length < 7 ? 3 : length - 3);
        codeLengthLengths_[i++] = static_cast<std::uint8_t>(length);
        // After entry specialIndex - 1, a 2-bit count (0-3) of zero lengths follows.
        if (i == specialIndex) {
            unsigned zeros = bits.get(2);
            if (i + zeros > entries) throwCorruptCompressedData();
            while (zeros-- > 0) codeLengthLengths_[i++] = 0;
        }
    }
    // Entries past count get length zero, so they have no code.
    std::fill(codeLengthLengths_.begin() + i, codeLengthLengths_.begin() + entries, 0);
    buildDecodeTable(std::span(codeLengthLengths_).first(entries), kCodeLengthTableBits,
                     codeLengthTable_, left_, right_);
}

// Literal/length code lengths, each sent with the code-length code: symbols 0-2 are runs of zero
// lengths (1, 3-18 and 20-531), symbol c >= 3 is the length c - 2.
void SymbolDecoder::readLiteralLengthLengths(BitReader& bits) {
    const unsigned count = bits.get(kLiteralLengthCountBits);
    if (count == 0) {
        const unsigned only = bits.get(kLiteralLengthCountBits);
        if (only >= kLiteralLengthSymbols) throwCorruptCompressedData();
        literalLengthLengths_.fill(0);
        literalLengthTable_.fill(static_cast<std::uint16_t>(only));
        fillLiteralLengthEntries();
        return;
    }
    if (count > kLiteralLengthSymbols) throwCorruptCompressedData();
    unsigned i = 0;
    while (i < count) {
        const std::uint32_t ahead = bits.peek16();
        unsigned c = codeLengthTable_[ahead >> (16 - kCodeLengthTableBits)];
        if (c >= kCodeLengthSymbols) c = walkTree(c, kCodeLengthSymbols, ahead, 1u << 7);
        bits.skip(codeLengthLengths_[c]);
        if (c <= 2) {
            // Symbol 0 is one zero length. Symbol 1 reads 4 bits + 3, so 0101 gives 8 zeros.
            // Symbol 2 reads kLiteralLengthCountBits bits + 20.
            const unsigned zeros = c == 0   ? 1
                                   : c == 1 ? bits.get(4) + 3
                                            : bits.get(kLiteralLengthCountBits) + 20;
            if (i + zeros > kLiteralLengthSymbols) throwCorruptCompressedData();
            std::fill_n(literalLengthLengths_.begin() + i, zeros, 0);
            i += zeros;
        } else {
            // Symbols from 3 up carry length c - 2; symbol 5 means length 3.
            literalLengthLengths_[i++] = static_cast<std::uint8_t>(c - 2);
        }
    }
    std::fill(literalLengthLengths_.begin() + i, literalLengthLengths_.end(), 0);
    buildDecodeTable(literalLengthLengths_, kLiteralLengthTableBits, literalLengthTable_, left_,
                     right_);
    // The entries are rebuilt after each table build so that they match the new lengths.
    fillLiteralLengthEntries();
}

// Also after lengths that left the table as it was: entries always pair with the current lengths.
void SymbolDecoder::fillLiteralLengthEntries() {
    for (std::size_t i = 0; i < literalLengthTable_.size(); ++i) {
        const unsigned value = literalLengthTable_[i];
        // Symbol 65 with length 7 becomes 0x80070041. A tree node number has the top bit clear,
        // which sends nextLiteralLength to walkTree.
        literalLengthEntries_[i] = value < kLiteralLengthSymbols
                                       ? kResolved | (literalLengthLengths_[value] << 16) | value
                                       : value;
    }
}

}  // namespace quillmark::lzh
