/*
 * Tests conversion between hex text and this Base64 variant, both through hexToBase64 and
 * base64ToHex and through the incremental Base64Codec. The alphabet differs from the common one:
 * '+' stands for 0, and '/' and '=' are not in it. A short final group ends without padding, and
 * decoding it can add a zero byte, so a round trip is not always exact. Malformed input on either
 * side throws std::invalid_argument.
 */
#include "crypto/base64.h"

#include <random>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "io/hex_text.h"

namespace quillmark {
namespace {

TEST(Base64Test, KnownTexts) {
    struct Case {
        const char* hex;
        const char* base64;
        const char* back;  // Base64ToHex of base64
    };
    // Two bytes give four characters and come back with an extra 00. One byte gives two characters
    // and comes back exact. Lowercase hex is accepted and returned in upper case.
    const Case cases[] = {
        {"616263", "MK7X", "616263"}, {"6162", "MK6+", "616200"},
        {"61", "ME", "61"},           {"", "", ""},
        {"000000", "++++", "000000"}, {"FFFFFF", "zzzz", "FFFFFF"},
        {"fbff", "yzw+", "FBFF00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hexToBase64(c.hex), c.base64) << c.hex;
        EXPECT_EQ(base64ToHex(c.base64), c.back) << c.base64;
    }
}

TEST(Base64Test, AlphabetAndCharValue) {
    ASSERT_EQ(Base64Codec::alphabet.size(), 64u);
    for (std::size_t i = 0; i < 64; ++i)
        EXPECT_EQ(Base64Codec::charValue(Base64Codec::alphabet[i]), i);
    // charValue maps characters outside the alphabet to 0, the same value as '+', so rejecting
    // them is left to base64ToHex.
    for (char c : {'=', '/', ' ', '\r', '\0', '~'})
        EXPECT_EQ(Base64Codec::charValue(c), 0) << int(c);
}

TEST(Base64Test, LastCharacterOfShortFinalGroup) {
    // One byte gives two characters, the second from "+EUk"; two bytes give four ending in "+".
    for (int b = 0; b < 256; ++b) {
        // Eight bits fill one character and leave 2 bits for the second, so only four second
        // characters occur. Sixteen bits leave a zero-valued fourth character.
        const std::uint8_t one[] = {static_cast<std::uint8_t>(b)};
        const std::string text = hexToBase64(encodeHex(one));
        ASSERT_EQ(text.size(), 2u);
        EXPECT_NE(std::string_view("+EUk").find(text[1]), std::string_view::npos) << text;
        EXPECT_EQ(base64ToHex(text), encodeHex(one));

        const std::uint8_t two[] = {static_cast<std::uint8_t>(b),
                                    static_cast<std::uint8_t>(255 - b)};
        const std::string text2 = hexToBase64(encodeHex(two));
        ASSERT_EQ(text2.size(), 4u);
        EXPECT_EQ(text2[3], '+');
    }
}

// A hexadecimal text of 4d characters comes back unchanged when 2d mod 3 is 0 or 1, and with "00"
// appended when it is 2.
TEST(Base64Test, RoundTripOfKeySizedTexts) {
    std::mt19937 random(99);
    for (std::size_t digits = 1; digits <= 19; ++digits) {
        std::vector<std::uint8_t> bytes(2 * digits);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        const std::string hex = encodeHex(bytes);
        const std::string base64 = hexToBase64(hex);
        // 4d hex digits are 2d bytes. When 2d mod 3 is 2, decoding appends a zero byte, as with
        // 6162 above.
        const std::string expected = bytes.size() % 3 == 2 ? hex + "00" : hex;
        EXPECT_EQ(base64ToHex(base64), expected) << hex;
    }
    // Key sizes: 64 hexadecimal characters give 44 ending in "+", 60 give 40.
    const std::string hex64(64, 'C');
    // 32 bytes are ten 3-byte groups plus 2 bytes, giving 40 + 4 = 44 characters. 30 bytes give
    // exactly 40.
    EXPECT_EQ(hexToBase64(hex64).size(), 44u);
    EXPECT_EQ(hexToBase64(hex64).back(), '+');
    EXPECT_EQ(hexToBase64(std::string(60, '7')).size(), 40u);
}

TEST(Base64Test, IncrementalCodecAndReset) {
    Base64Codec codec;
    // Three bytes make four characters and the fourth byte makes two more. encodeResult is read
    // before reset clears the state for decoding.
    for (std::uint8_t b : {0x61, 0x62, 0x63, 0x61}) codec.encodeByte(b);
    EXPECT_EQ(codec.encodeResult(), "MK7XME");
    codec.reset();
    for (char c : std::string_view("MK7XME")) codec.decodeChar(c);
    EXPECT_EQ(codec.decodeResult(), "61626361");
}

TEST(Base64Test, DecodeResultCompletesPendingBitsWithZeroCharacter) {
    // Three characters leave pending bits; the decoder completes the group with "0" (value 2).
    Base64Codec codec;
    // Three characters carry 18 bits: two full bytes and 2 bits left over, which the completion
    // turns into a third byte.
    for (char c : std::string_view("MKz")) codec.decodeChar(c);
    EXPECT_EQ(codec.decodeResult(), "616FC2");
    // A lone character leaves pending bits too.
    EXPECT_EQ(base64ToHex("M"), "60");
}

TEST(Base64Test, MalformedTextsAreRejected) {
    // On the hex side, odd length, a non-hex digit and a space are rejected. On the Base64 side,
    // '=', '/' and line endings are rejected.
    EXPECT_THROW(hexToBase64("ABC"), std::invalid_argument);
    EXPECT_THROW(hexToBase64("AG"), std::invalid_argument);
    EXPECT_THROW(hexToBase64("12 4"), std::invalid_argument);
    EXPECT_THROW(base64ToHex("MK7X="), std::invalid_argument);
    EXPECT_THROW(base64ToHex("MK/X"), std::invalid_argument);
    EXPECT_THROW(base64ToHex("MK7X\r\n"), std::invalid_argument);
}

}  // namespace
}  // namespace quillmark
