/*
 * Builds the decoder's look-up table for canonical codes: counts the codes per length, turns the
 * counts into first codes left-aligned to 16 bits, then gives each short code a range of table
 * entries and hangs a tree off the table for the index prefix of each longer code.
 */
#include "lzh/decode_table.h"

#include <array>
#include <cassert>

#include "lzh/constants.h"
#include "lzh/errors.h"

namespace quillmark::lzh {

void buildDecodeTable(std::span<const std::uint8_t> lengths, int tableBits,
                      std::span<std::uint16_t> table, std::span<std::uint16_t> left,
                      std::span<std::uint16_t> right) {
    const auto n = static_cast<unsigned>(lengths.size());
    const auto bits = static_cast<unsigned>(tableBits);
    assert(table.size() == (1u << bits) && left.size() >= 2 * n - 1 && right.size() >= 2 * n - 1);

    std::array<std::uint32_t, kMaxCodeLength + 1> count{};
    for (const std::uint8_t length : lengths) {
        assert(length <= kMaxCodeLength);
        ++count[length];
    }
    std::array<std::uint32_t, kMaxCodeLength + 2> start{};
    // start[i] is the first code of length i, scaled to 16 bits; e.g. two codes of length 1 give
    // start[2] = 2 << 15 = 65536, the whole code space.
    for (unsigned i = 1; i <= kMaxCodeLength; ++i)
        start[i + 1] = start[i] + (count[i] << (kMaxCodeLength - i));
    if (start[kMaxCodeLength + 1] == 0) return;
    // Only a complete prefix code bounds the tree below to n - 1 inner nodes.
    if (start[kMaxCodeLength + 1] != (1u << kMaxCodeLength)) throwCorruptCompressedData();

    const unsigned jutBits = kMaxCodeLength - bits;
    std::array<std::uint32_t, kMaxCodeLength + 1> weight{};
    // Up to tableBits, starts are rescaled to table indices and weight counts table entries; above
    // it, weight stays in 16-bit code space and start[bits + 1] is left unscaled.
    for (unsigned i = 1; i <= bits; ++i) {
        start[i] >>= jutBits;
        weight[i] = 1u << (bits - i);
    }
    for (unsigned i = bits + 1; i <= kMaxCodeLength; ++i) weight[i] = 1u << (kMaxCodeLength - i);

    // Entries for codes longer than the index are rebuilt as tree roots.
    const std::uint32_t firstLong = (start[bits + 1] & 0xFFFFu) >> jutBits;
    // Without codes longer than tableBits, start[bits + 1] is 65536 and masks to 0, so nothing is
    // cleared.
    if (firstLong != 0) {
        for (std::uint32_t i = firstLong; i < (1u << bits); ++i) table[i] = 0;
    }

    unsigned nextNode = n;
    // Selects the code bit just below the table index; each shift of code brings the next bit into
    // that place.
    const std::uint32_t branchMask = 1u << (15 - bits);
    for (unsigned symbol = 0; symbol < n; ++symbol) {
        const unsigned length = lengths[symbol];
        if (length == 0) continue;
        const std::uint32_t nextCode = start[length] + weight[length];
        if (length <= bits) {
            for (std::uint32_t i = start[length]; i < nextCode; ++i)
                table[i] = static_cast<std::uint16_t>(symbol);
        } else {
            std::uint32_t code = start[length];
            std::uint16_t* slot = &table[code >> jutBits];
            for (unsigned i = length - bits; i != 0; --i) {
                // A zero slot gets a fresh inner node, numbered from n upward so that it is told
                // apart from symbols.
                if (*slot == 0) {
                    if (nextNode >= left.size()) throwCorruptCompressedData();  // cannot happen
                    left[nextNode] = right[nextNode] = 0;
                    *slot = static_cast<std::uint16_t>(nextNode++);
                }
                slot = (code & branchMask) ? &right[*slot] : &left[*slot];
                code = (code << 1) & 0xFFFFu;
            }
            *slot = static_cast<std::uint16_t>(symbol);
        }
        start[length] = nextCode;
    }
}

}  // namespace quillmark::lzh
