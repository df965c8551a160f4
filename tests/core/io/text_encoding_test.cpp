/*
 * Tests conversion between UTF-8 and Windows-1252 and the line-break helpers. utf8ToWindows1252
 * throws UserError with a message and a detail. For a character Windows-1252 cannot hold, the
 * detail names the code point with its line and column; for invalid UTF-8, it names the byte
 * offset. storedFromUtf8 and utf8FromStored combine the encoding with the LF/CRLF conversion.
 */
#include "io/text_encoding.h"

#include <gtest/gtest.h>

#include "texts/messages.h"

namespace quillmark {
namespace {

TEST(TextEncoding, ConvertsEveryWindows1252CharacterBothWays) {
    std::string all;
    // Byte 0 is left out; every byte from 1 to 255, including those Windows-1252 leaves undefined,
    // must survive the round trip.
    for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
    const std::string utf8 = windows1252ToUtf8(all);
    EXPECT_EQ(utf8ToWindows1252(utf8), all);
    EXPECT_EQ(windows1252ToUtf8("\x80\xE9\x9C\x81"), "€é\xC5\x93\xC2\x81");
    EXPECT_EQ(utf8ToWindows1252("Déjà vu — 5 €, œuvre"), "D\xE9j\xE0 vu \x97 5 \x80, \x9Cuvre");
}

TEST(TextEncoding, RefusesWhatWindows1252CannotHoldNamingIt) {
    struct Case {
        std::string input;
        BilingualText expected;
        std::string detail;
    };
    // Lines and columns count characters from 1, so 中 is the 8th character of "second 中 line".
    // Byte offsets count from 0: "bad " is 4 bytes and "overlong " is 9.
    const Case cases[] = {
        {"ok\nsecond 中 line", texts::unrepresentableCharacter, "U+4E2D '中' at line 2, column 8"},
        {"smile 🙂", texts::unrepresentableCharacter, "U+1F642 '🙂' at line 1, column 7"},
        {"\xCE\xB1", texts::unrepresentableCharacter, "U+03B1 'α' at line 1, column 1"},
        {"bad \xFF byte", texts::invalidUtf8, "byte 4"},
        {"cut \xE2\x82", texts::invalidUtf8, "byte 4"},
        {"overlong \xC0\xAF", texts::invalidUtf8, "byte 9"},
    };
    for (const Case& c : cases) {
        try {
            utf8ToWindows1252(c.input);
            ADD_FAILURE() << c.input;
        } catch (const UserError& error) {
            EXPECT_EQ(error.text(), c.expected) << c.input;
            EXPECT_EQ(error.detail(), c.detail);
        }
    }
}

TEST(TextEncoding, LineBreaks) {
    // A lone CR is kept as it is in both directions, and an existing CRLF is not doubled.
    EXPECT_EQ(toCrLf("a\nb\r\nc\rd\n"), "a\r\nb\r\nc\rd\r\n");
    EXPECT_EQ(toLf("a\r\nb\rc\r\n\r\n"), "a\nb\rc\n\n");
    EXPECT_EQ(storedFromUtf8("é\n€"), "\xE9\r\n\x80");
    EXPECT_EQ(utf8FromStored("\xE9\r\n\x80"), "é\n€");
}

}  // namespace
}  // namespace quillmark
