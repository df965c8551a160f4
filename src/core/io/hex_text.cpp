/*
 * Converts between bytes and hexadecimal text. decodeHex takes whole pairs, decodeHexWithLoneDigit
 * adds a final lone digit, and decodeWholeHex accepts only text that is fully consumed.
 */
#include "io/hex_text.h"

namespace quillmark {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string encodeHex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text(bytes.size() * 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The high nibble comes first: 0x3C becomes "3C".
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 15];
    }
    return text;
}

std::string encodeHex(std::string_view bytes) {
    return encodeHex(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

HexDecoded decodeHex(std::string_view text) {
    HexDecoded result;
    result.textLength = text.size();
    result.bytes.reserve(text.size() / 2);
    // The condition i + 1 < size leaves an odd last character unread, so consumed then stays one
    // short of textLength.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = hexDigitValue(text[i]);
        const int low = hexDigitValue(text[i + 1]);
        if (high < 0 || low < 0) break;
        result.bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
        result.consumed = i + 2;
    }
    return result;
}

HexDecoded decodeHexWithLoneDigit(std::string_view text) {
    HexDecoded decoded = decodeHex(text);
    // Applies only when exactly one character is left: for "ABC" the pair gives 0xAB with consumed
    // 2, then C adds the byte 0x0C. A bad pair earlier leaves more than one character, so this
    // step is skipped.
    if (decoded.consumed + 1 == text.size()) {
        if (const int last = hexDigitValue(text.back()); last >= 0) {
            decoded.bytes.push_back(static_cast<std::uint8_t>(last));
            decoded.consumed = text.size();
        }
    }
    return decoded;
}

std::optional<std::vector<std::uint8_t>> decodeWholeHex(std::string_view text) {
    HexDecoded decoded = decodeHexWithLoneDigit(text);
    // Empty text counts as complete and yields no bytes.
    if (!decoded.complete()) return std::nullopt;
    return std::move(decoded.bytes);
}

}  // namespace quillmark
