/*
 * Checks the bilingual text type and its uses. It tests how %1 and %2 are filled in either
 * language and that equality compares both wordings. It tests how UserError joins its text and
 * detail in what() and in(), and how hideReport groups file sizes.
 */
#include <string>

#include <gtest/gtest.h>

#include "texts/key_messages.h"
#include "texts/messages.h"
#include "user_error.h"

namespace quillmark {
namespace {

TEST(BilingualText, FillsArgumentsInTheChosenLanguage) {
    // Each case picks a language and an argument list against this one two-placeholder pattern, so
    // substitution, a short list, a long list and arguments holding % signs are all checked on the
    // same text.
    constexpr BilingualText file{"cannot open %1: %2", "impossible d'ouvrir %1 : %2"};
    const struct {
        Language language;
        std::initializer_list<std::string_view> arguments;
        std::string expected;
    } cases[] = {
        {Language::English, {"a.jpg", "gone"}, "cannot open a.jpg: gone"},
        {Language::French, {"a.jpg", "parti"}, "impossible d'ouvrir a.jpg : parti"},
        // A missing argument leaves nothing; a spare one is ignored.
        {Language::English, {"a.jpg"}, "cannot open a.jpg: "},
        {Language::English, {"a", "b", "c"}, "cannot open a: b"},
        // Arguments are inserted as they are, never read for "%".
        {Language::English, {"%2", "100%1"}, "cannot open %2: 100%1"},
    };
    for (const auto& c : cases) EXPECT_EQ(file.in(c.language, c.arguments), c.expected);

    // Only %1 is filled in English, while %x and the trailing bare % stay as written. With no
    // arguments at all the French text comes back untouched, %1 included, unlike a short list,
    // where a missing argument becomes empty.
    constexpr BilingualText percent{"100% of %1, %x and %", "100 % de %1"};
    EXPECT_EQ(percent.in(Language::English, {"it"}), "100% of it, %x and %");
    EXPECT_EQ(percent.in(Language::French), "100 % de %1");
}

TEST(BilingualText, ComparesBothLanguages) {
    // The two texts must match in both languages for equality to hold.
    EXPECT_EQ(texts::noMessage, (BilingualText{"There no message in this picture",
                                               "Il n'y a aucun message dans cette image"}));
    EXPECT_NE(texts::keyListEmail, (BilingualText{"E-mail", "Courriel"}));
    EXPECT_NE(texts::noMessage, texts::badPassword);
}

TEST(UserError, WordsItsTextAndDetailInEitherLanguage) {
    const UserError withDetail(texts::publicKeyFileUnreadable, "bob.pkey");
    EXPECT_EQ(withDetail.text(), texts::publicKeyFileUnreadable);
    // The detail follows the text after a colon and a space; what() gives the English join and
    // in(French) the French one.
    EXPECT_STREQ(withDetail.what(),
                 "This file is not a public key file, or it is damaged: bob.pkey");
    EXPECT_EQ(withDetail.in(Language::French),
              "Ce fichier n'est pas un fichier de clef publique, ou il est endommagé: bob.pkey");

    const UserError plain(texts::badPassword);
    EXPECT_STREQ(plain.what(), "Bad password");
    EXPECT_EQ(plain.in(Language::French), "Mauvais mot de passe");
    // The thrown error is compared by its text, not by its worded message.
    EXPECT_EQ(testing::userErrorOf([] { throw UserError(texts::privateKeyMissing); }),
              texts::privateKeyMissing);
}

TEST(HideReport, KeepsTheWordingOfEachLanguage) {
    // The path is inserted verbatim even with %1 in it. Sizes are grouped in threes, with commas
    // by default and the given separator when one is passed: 1234567 gives 1,234,567, while 1000
    // with a space gives 1 000.
    EXPECT_EQ(hideReport("/tmp/100%1.jpg", 1234, 1234567, Language::English),
              "The message is hide in the picture:\n/tmp/100%1.jpg\n"
              "Old file size: 1,234 bytes\nNew file size: 1,234,567 bytes");
    EXPECT_EQ(hideReport("photo.jpg", 999, 1000, Language::French, " "),
              "Le message est caché dans l'image:\nphoto.jpg\n"
              "Taille de l'ancien fichier: 999 bits\nTaille du nouveau fichier: 1 000 bytes");
}

}  // namespace
}  // namespace quillmark
