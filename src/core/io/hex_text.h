#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// Each byte as two upper-case hexadecimal digits, no separators.
std::string encodeHex(std::span<const std::uint8_t> bytes);
std::string encodeHex(std::string_view bytes);

struct HexDecoded {
    std::vector<std::uint8_t> bytes;
    // Characters of the text consumed: 2 * bytes.size() (one less after a lone digit). Less than
    // the text's length when a pair that is not hexadecimal (or a lone last digit) stopped it.
    std::size_t consumed = 0;
    bool complete() const { return consumed == textLength; }
    std::size_t textLength = 0;
};

// Converts pairs from the start, either case, stopping at the first pair that is not hexadecimal.
HexDecoded decodeHex(std::string_view text);

// The value of one hexadecimal digit (either case), or -1.
int hexDigitValue(char c);
// decodeHex, and when only the text's last character is left and it is a hexadecimal digit, that
// lone digit as one more byte of its value (consumed then covers it).
HexDecoded decodeHexWithLoneDigit(std::string_view text);
// The bytes of a text that must be hexadecimal throughout, as payloads and key files are read:
// nothing when a pair is not hexadecimal; a lone last digit stands for a byte of its value.
std::optional<std::vector<std::uint8_t>> decodeWholeHex(std::string_view text);

}  // namespace quillmark
