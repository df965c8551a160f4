/*
 * Writes buffered items as Huffman-coded blocks. Each group of up to eight items begins with a
 * flag byte; a clear bit marks a literal byte, a set bit a match stored as a length byte and two
 * position bytes. sendBlock builds the literal-length code, then writes the item count, the
 * code-length code, the literal-length lengths, the position code and the items, and finally
 * clears the frequencies. startGroup sends a block when the buffer reaches kItemBufferLimit, so
 * blocks end on group boundaries.
 */
#include "lzh/block_encoder.h"

#include <span>

#include "lzh/huffman_code.h"

namespace quillmark::lzh {

void BlockEncoder::startGroup() {
    flagMask_ = 0x80;
    if (itemIndex_ >= kItemBufferLimit) {
        sendBlock();
        itemIndex_ = 0;
    }
    flagIndex_ = itemIndex_++;
    items_[flagIndex_] = 0;
}

void BlockEncoder::sendBlock() {
    const unsigned root = buildHuffmanCode(literalLengthFrequencies_, kLiteralLengthSymbols,
                                           literalLengthLengths_, literalLengthCodes_);
    // The root's frequency, the total of all symbol counts, is the number of items in the block.
    const unsigned itemCount = literalLengthFrequencies_[root];
    bits_.putBits(16, itemCount);
    // A root below the symbol count means only one symbol occurs, so the tables are replaced by
    // zero counts and that symbol.
    if (root >= kLiteralLengthSymbols) {
        const unsigned used = usedLiteralLengths();
        countCodeLengthFrequencies(used);
        const unsigned codeLengthRoot = buildHuffmanCode(codeLengthFrequencies_, kCodeLengthSymbols,
                                                         codeLengthLengths_, codeLengthCodes_);
        if (codeLengthRoot >= kCodeLengthSymbols) {
            writeCodeLengthLengths(kCodeLengthSymbols, kCodeLengthCountBits,
                                   kCodeLengthSpecialIndex);
        } else {
            bits_.putBits(kCodeLengthCountBits, 0);
            bits_.putBits(kCodeLengthCountBits, codeLengthRoot);
        }
        writeLiteralLengthLengths(used);
    } else {
        bits_.putBits(kCodeLengthCountBits, 0);
        bits_.putBits(kCodeLengthCountBits, 0);
        bits_.putBits(kLiteralLengthCountBits, 0);
        bits_.putBits(kLiteralLengthCountBits, root);
    }
    // The position code reuses the code-length arrays; this must come after
    // writeLiteralLengthLengths, which still needs the code-length code.
    const unsigned positionRoot = buildHuffmanCode(positionFrequencies_, kPositionSymbols,
                                                   codeLengthLengths_, codeLengthCodes_);
    if (positionRoot >= kPositionSymbols) {
        writeCodeLengthLengths(kPositionSymbols, kPositionCountBits, 0);
    } else {
        bits_.putBits(kPositionCountBits, 0);
        bits_.putBits(kPositionCountBits, positionRoot);
    }

    writeItems(itemCount);
    literalLengthFrequencies_.fill(0);
    positionFrequencies_.fill(0);
}

void BlockEncoder::writeItems(unsigned itemCount) {
    // Pending bits live in a local copy until setPending; no other bits_ call may come in between.
    BitWriter::Pending pending = bits_.pending();
    const auto put = [&](unsigned count, std::uint32_t value) {
        bits_.putBits(pending, count, value);
    };
    unsigned index = 0;
    unsigned flags = 0;
    for (unsigned i = 0; i < itemCount; ++i) {
        // Every eighth item starts a new group and reads its flag byte; the other items shift the
        // next flag into the top bit.
        if (i % 8 == 0) {
            flags = items_[index++];
        } else {
            flags <<= 1;
        }
        if ((flags & 0x80) == 0) {
            const unsigned symbol = items_[index++];
            put(literalLengthLengths_[symbol], literalLengthCodes_[symbol]);
            continue;
        }
        // Length symbols follow the 256 literal symbols.
        const unsigned symbol = items_[index++] + 256u;
        put(literalLengthLengths_[symbol], literalLengthCodes_[symbol]);
        // The position is stored high byte first.
        const unsigned position = (items_[index] << 8) | items_[index + 1];
        index += 2;
        const unsigned positionClassValue = positionClass(position);
        put(codeLengthLengths_[positionClassValue], codeLengthCodes_[positionClassValue]);
        if (positionClassValue > 1) {
            // Class c sends its c - 1 low bits; for c = 5 the mask is 0xFFFF >> 12 = 0xF, four
            // bits.
            put(positionClassValue - 1, position & (0xFFFFu >> (17 - positionClassValue)));
        }
    }
    bits_.setPending(pending);
}

unsigned BlockEncoder::usedLiteralLengths() const {
    unsigned used = kLiteralLengthSymbols;
    while (used > 0 && literalLengthLengths_[used - 1] == 0) --used;
    return used;
}

template <typename Visit>
void BlockEncoder::forEachCodeLengthSymbol(unsigned usedLengths, Visit&& visit) const {
    unsigned i = 0;
    while (i < usedLengths) {
        const unsigned length = literalLengthLengths_[i++];
        if (length != 0) {
            // A nonzero length L is sent as symbol L + 2, which leaves symbols 0 to 2 for runs of
            // zeros.
            visit(length + 2, 0u, 0u);
            continue;
        }
        unsigned zeros = 1;
        while (i < usedLengths && literalLengthLengths_[i] == 0) {
            ++i;
            ++zeros;
        }
        // One or two zeros are sent as symbol 0 each, 3 to 18 as symbol 1 with run - 3 in 4 bits,
        // and 19 as a symbol 0 followed by symbol 1 with 15; ten zeros give symbol 1 with 7.
        if (zeros <= 2) {
            for (unsigned k = 0; k < zeros; ++k) visit(0u, 0u, 0u);
        } else if (zeros <= 18) {
            visit(1u, 4u, zeros - 3);
        } else if (zeros == 19) {
            visit(0u, 0u, 0u);
            visit(1u, 4u, 15u);
        } else {
            // Runs of twenty or more use symbol 2, with run - 20 in kLiteralLengthCountBits bits.
            visit(2u, kLiteralLengthCountBits, zeros - 20);
        }
    }
}

void BlockEncoder::countCodeLengthFrequencies(unsigned usedLengths) {
    codeLengthFrequencies_.fill(0);
    // The same walk as writeLiteralLengthLengths, so the counts match the symbols actually sent.
    forEachCodeLengthSymbol(usedLengths, [this](unsigned symbol, unsigned, unsigned) {
        ++codeLengthFrequencies_[symbol];
    });
}

// 0-6 in 3 bits, 7 and more as length - 4 one-bits and a zero-bit; after entry specialIndex - 1,
// the count of following zero lengths (up to entry 5) in 2 bits.
void BlockEncoder::writeCodeLengthLengths(unsigned entries, unsigned countBits,
                                          unsigned specialIndex) {
    unsigned count = entries;
    while (count > 0 && codeLengthLengths_[count - 1] == 0) --count;
    bits_.putBits(countBits, count);
    unsigned i = 0;
    while (i < count) {
        const unsigned length = codeLengthLengths_[i++];
        if (length <= 6) {
            bits_.putBits(3, length);
        } else {
            // Length 7 is sent as four bits 1110 and length 8 as five bits 11110; putBits takes at
            // most 16 bits, which caps this at 19.
            bits_.putBits(length - 3, (1u << (length - 3)) - 2);
        }
        if (i == specialIndex) {
            while (i < 6 && codeLengthLengths_[i] == 0) ++i;
            bits_.putBits(2, (i - 3) & 3);
        }
    }
}

void BlockEncoder::writeLiteralLengthLengths(unsigned usedLengths) {
    bits_.putBits(kLiteralLengthCountBits, usedLengths);
    forEachCodeLengthSymbol(usedLengths,
                            [this](unsigned symbol, unsigned extraBits, unsigned extra) {
                                writeCodeLength(symbol);
                                // Any extra bits follow their symbol directly.
                                if (extraBits != 0) bits_.putBits(extraBits, extra);
                            });
}

}  // namespace quillmark::lzh
