#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmark {

// The key texts' Base64 codec: alphabet "+-0-9A-Za-z" (in that order), no fill character.
// The encoder takes bytes and yields characters; the decoder takes characters and yields the
// bytes as upper-case hexadecimal text.
class Base64Codec {
public:
    static constexpr std::string_view alphabet =
        "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

    Base64Codec() { reset(); }

    // Empties the output and forgets any unfinished group.
    void reset();

    // Adds one byte to the characters.
    void encodeByte(std::uint8_t byte);
    // Completes an unfinished group with a zero byte, then returns the characters so far.
    std::string encodeResult();

    // Adds one character (charValue) to the decoded bytes.
    void decodeChar(char c);
    // Completes a group whose pending bits are not zero with the character "0", then returns the
    // decoded bytes so far as hexadecimal text.
    std::string decodeResult();

    // Index of c in the alphabet; any other character counts as 0.
    static std::uint8_t charValue(char c);

private:
    void appendHexByte(std::uint8_t byte);

    std::int32_t count_ = 0;  // bytes (encoding) or characters (decoding) in the current group
    std::string output_;
    std::uint8_t pending_ = 0;
    std::uint8_t value_ = 0;
};

// Hexadecimal text (pairs of digits, either case) to Base64. Throws std::invalid_argument for an
// odd length or a character that is not a hexadecimal digit.
std::string hexToBase64(std::string_view hex);
// Base64 to upper-case hexadecimal text. A final two-byte group comes back with a zero byte ("00")
// appended. Throws std::invalid_argument for a character outside the alphabet.
std::string base64ToHex(std::string_view base64);

}  // namespace quillmark
