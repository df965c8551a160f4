/*
 * Provides a streaming Base64 codec with a custom alphabet, plus hex-text wrappers around it. The
 * encoder turns each group of 3 bytes into 4 characters, and the decoder turns each group of 4
 * characters back into 3 bytes written as hex text. `count_` tracks the position within the
 * current group, and `pending_` holds the bits left over from the previous step. Encoding and
 * decoding share this state, so a codec does one job between resets.
 */
#include "crypto/base64.h"

#include <stdexcept>

namespace quillmark {

void Base64Codec::reset() {
    count_ = 0;
    output_.clear();
    pending_ = 0;
    value_ = 0;
}

// Byte 0 gives its top 6 bits; byte 1 gives byte 0's low 2 bits and its own top 4; byte 2 gives
// byte 1's low 4 bits and its own top 2, then its low 6 bits. Byte 0xFF alone emits index 63, 'z'.
void Base64Codec::encodeByte(std::uint8_t byte) {
    switch (count_) {
    case 0:
        output_ += alphabet[byte >> 2];
        pending_ = byte;
        break;
    case 1:
        output_ += alphabet[(pending_ & 3) * 16 + (byte >> 4)];
        pending_ = byte;
        break;
    default:
        output_ += alphabet[(pending_ & 15) * 4 + (byte >> 6)];
        output_ += alphabet[byte & 63];
        break;
    }
    count_ = (count_ + 1) % 3;
}

// One leftover byte ends as 2 characters and two leftover bytes end as 4, because the zero byte
// completes the group.
std::string Base64Codec::encodeResult() {
    if (count_ != 0) encodeByte(0);
    return output_;
}

// Every 4 characters yield 3 bytes. Each step ORs the bits held in pending_ with the top bits of
// the new 6-bit value.
void Base64Codec::decodeChar(char c) {
    value_ = charValue(c);
    switch (count_) {
    case 0: pending_ = static_cast<std::uint8_t>(value_ << 2); break;
    case 1:
        appendHexByte(pending_ | value_ >> 4);
        pending_ = static_cast<std::uint8_t>(value_ * 16);
        break;
    case 2:
        appendHexByte(pending_ | value_ >> 2);
        pending_ = static_cast<std::uint8_t>(value_ * 64);
        break;
    default:
        appendHexByte(pending_ | value_);
        pending_ = 0;
        break;
    }
    count_ = (count_ + 1) % 4;
}

std::string Base64Codec::decodeResult() {
    // When the leftover bits are all zero, no further byte is emitted.
    if (pending_ != 0) decodeChar('0');
    return output_;
}

// The values follow the alphabet order: '+' is 0, '-' is 1, digits are 2 to 11, upper-case letters
// 12 to 37, lower-case letters 38 to 63.
std::uint8_t Base64Codec::charValue(char c) {
    if (c == '+') return 0;
    if (c == '-') return 1;
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0' + 2);
    if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(c - 'A' + 12);
    if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 'a' + 38);
    return 0;
}

void Base64Codec::appendHexByte(std::uint8_t byte) {
    static constexpr char digits[] = "0123456789ABCDEF";
    output_ += digits[byte >> 4];
    output_ += digits[byte & 15];
}

namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    throw std::invalid_argument(std::string("Not a hexadecimal digit: '") + c + "'");
}

}  // namespace

// Each pair of digits forms one byte, high digit first: "1f" gives 0x1F.
std::string hexToBase64(std::string_view hex) {
    if (hex.size() % 2 != 0)
        throw std::invalid_argument("Hexadecimal text of odd length: " +
                                    std::to_string(hex.size()));
    Base64Codec codec;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        codec.encodeByte(
            static_cast<std::uint8_t>(hexDigitValue(hex[i]) << 4 | hexDigitValue(hex[i + 1])));
    return codec.encodeResult();
}

std::string base64ToHex(std::string_view base64) {
    Base64Codec codec;
    for (char c : base64) {
        // The check comes before decoding because `charValue` would quietly map an unknown
        // character to 0.
        if (Base64Codec::alphabet.find(c) == std::string_view::npos)
            throw std::invalid_argument(std::string("Not a Base64 character: '") + c + "'");
        codec.decodeChar(c);
    }
    return codec.decodeResult();
}

}  // namespace quillmark
