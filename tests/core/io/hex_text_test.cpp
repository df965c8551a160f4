/*
 * Tests encodeHex, which gives two upper-case digits per byte, and decodeHex, which takes pairs in
 * either case until the first pair that is not two hex digits. decodeHex reports the bytes decoded
 * so far and the characters consumed, and complete() is true only when it consumed the whole text.
 */
#include "io/hex_text.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

TEST(HexText, EncodesEachByteAsTwoUpperCaseDigits) {
    const std::uint8_t bytes[] = {0x00, 0x26, 0x2A, 0xAB, 0xFF};
    EXPECT_EQ(encodeHex(bytes), "00262AABFF");
    EXPECT_EQ(encodeHex(std::string_view{}), "");
}

TEST(HexText, DecodesEitherCaseAndStopsAtTheFirstBadPair) {
    struct Case {
        std::string_view text;
        std::vector<std::uint8_t> bytes;
        std::size_t consumed;
    };
    // A lone trailing digit, as in "1" or "123", stays unconsumed, and so does a whole pair after
    // a bad character.
    const Case cases[] = {
        {"00ffAb", {0x00, 0xFF, 0xAB}, 6},
        {"", {}, 0},
        {"12G4", {0x12}, 2},
        {"1", {}, 0},
        {"123", {0x12}, 2},
        {"zz12", {}, 0},
        {"12 34", {0x12}, 2},
    };
    for (const auto& c : cases) {
        const auto decoded = decodeHex(c.text);
        EXPECT_EQ(decoded.bytes, c.bytes) << c.text;
        EXPECT_EQ(decoded.consumed, c.consumed) << c.text;
        EXPECT_EQ(decoded.complete(), c.consumed == c.text.size()) << c.text;
    }
}

}  // namespace
}  // namespace quillmark
