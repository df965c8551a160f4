/*
 * Tests the public-key pipeline. hideForRecipient writes a comment of a 64-digit hex exchanged
 * value, CR LF, and a hex archive enciphered under a session key. Showing confirms the recipient's
 * password against their key files, derives their curve key pair, recovers the session key from
 * the exchanged value and opens the archive. Bob's and Ann's key pairs are made once per suite in
 * a shared scratch directory, while each test copies a fresh picture into its own folder. The
 * cases cover what only the recipient can open, archives that hide never writes, choosing store
 * entries, size limits and a missing secret key file.
 */
#include "message/public_key_pipeline.h"

#include <random>

#include <gtest/gtest.h>

#include "archive/stream_archive.h"
#include "crypto/elliptic_curve.h"
#include "crypto/primitives.h"
#include "io/hex_text.h"
#include "io/memory_stream.h"
#include "jpeg/jpeg_comment.h"
#include "jpeg_fixtures.h"
#include "key_fixtures.h"
#include "keys/key_store.h"
#include "message/message_archive.h"
#include "texts/key_messages.h"
#include "user_error.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

constexpr std::string_view kMessage = "Meet me at noon.\r\nBring the map, page 12";

class PublicKeyPipelineTest : public ::testing::Test {
protected:
    // Key pairs are created once for the whole suite and shared by every test. shared_ is
    // allocated here and deleted in TearDownTestSuite.
    static void SetUpTestSuite() {
        shared_ = new ScratchDirectory("quillmark-pk");
        makeJpeg(shared_->path() / "picture.jpg", JpegKind::Baseline);
        bobKey_ = createKeyPair(KeyFiles(shared_->path() / "bob"), "Bob", "bob@example.org",
                                "bob's password");
        annKey_ = createKeyPair(KeyFiles(shared_->path() / "ann"), "Ann", "ann@example.org",
                                "ann's password");
    }
    static void TearDownTestSuite() { delete shared_; }

    // copy_file fails if the target exists; each test's folder starts empty, so the copy always
    // succeeds here.
    void SetUp() override { std::filesystem::copy_file(shared_->path() / "picture.jpg", picture); }

    static KeyFiles bobFiles() { return KeyFiles(shared_->path() / "bob"); }
    static KeyFiles annFiles() { return KeyFiles(shared_->path() / "ann"); }

    // The request has a recipient chosen and no password; the recipient's key goes to
    // hideForRecipient separately.
    HideRequest request(std::string message = std::string(kMessage)) const {
        HideRequest r;
        r.picture = picture;
        r.message = std::move(message);
        r.recipientChosen = true;
        return r;
    }
    // Shows the test's picture with the given key files and password.
    ShowResult show(const KeyFiles& files, std::string password) {
        return showPictureForKeyPair(ShowRequest{picture, std::move(password)}, files);
    }

    // Inline statics need no definitions outside the class.
    static inline ScratchDirectory* shared_ = nullptr;
    static inline PublicKeyEntry bobKey_;
    static inline PublicKeyEntry annKey_;
    // Built anew for each test, unlike shared_.
    ScratchDirectory folder;
    std::filesystem::path picture = folder / "picture.jpg";
};

TEST_F(PublicKeyPipelineTest, HiddenMessageOpensWithTheRecipientsPasswordOnly) {
    const HideResult hidden = hideForRecipient(request(), bobKey_.key);
    EXPECT_EQ(hidden.writtenFile, picture);

    const std::string comment = readPictureComment(picture);
    EXPECT_EQ(comment, hidden.comment);
    // The first 64 characters are all hex digits, and the 65th is the start of the CR LF.
    EXPECT_EQ(comment.find_first_not_of("0123456789ABCDEF"), 64u);
    EXPECT_EQ(comment.substr(64, 2), "\r\n");
    const std::string rest = comment.substr(66);
    EXPECT_EQ(rest.substr(0, 4), "262A");
    EXPECT_EQ(rest.size() % 2, 0u);
    EXPECT_EQ(rest.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(inspectComment(comment).kind, PayloadInfo::Kind::PublicKey);

    const ShowResult right = show(bobFiles(), "bob's password");
    EXPECT_EQ(right.status, ShowStatus::Shown);
    // Unlike password mode, no length digits are cut from the end.
    EXPECT_EQ(right.message, kMessage) << "the whole message, no digits taken off its end";
    EXPECT_EQ(show(bobFiles(), "bob's passwort").status, ShowStatus::BadPassword);
    // Ann's correct password for her own keys cannot open a message made for Bob.
    EXPECT_EQ(show(annFiles(), "ann's password").status, ShowStatus::BadPassword);
}

TEST_F(PublicKeyPipelineTest, RecoveredSessionKeyOpensTheArchiveHoldingTheMessageAlone) {
    hideForRecipient(request(), bobKey_.key);
    const std::string comment = readPictureComment(picture);

    // Bob's password is first confirmed against his key files; the key pair derived from it
    // recovers the session key from the first 64 digits.
    const CurveKeyPair bob = deriveKeyPair(confirmPassword("bob's password", bobFiles()).view());
    const std::optional<std::string> session =
        recoverSessionKey(comment.substr(0, 64), bob.secretKey);
    ASSERT_TRUE(session.has_value());

    StreamArchive opened;
    MemoryStream serialised(std::span<const std::uint8_t>(decodeHex(comment.substr(66)).bytes));
    // The session key opens the archive directly, and load reports it as compressed and
    // enciphered.
    EXPECT_EQ(opened.load(serialised, *session),
              (ArchiveFormat{.compressed = true, .enciphered = true}));
    EXPECT_EQ(opened.streamNames(), std::vector<std::string>{"MEMO1"});
    MemoryStream memo;
    opened.copyStreamTo("MEMO1", &memo);
    EXPECT_EQ(memo.view(), kMessage);
}

// The format has no integrity check: an archive that the session key opens but that hide would
// never have written is refused as damaged; what hide can write still shows.
TEST_F(PublicKeyPipelineTest, WhatHideNeverWritesIsRefusedAsDamaged) {
    hideForRecipient(request(), bobKey_.key);
    const std::string comment = readPictureComment(picture);
    const CurveKeyPair bob = deriveKeyPair(confirmPassword("bob's password", bobFiles()).view());
    const std::string session = recoverSessionKey(comment.substr(0, 64), bob.secretKey).value();
    // The comment with its archive replaced by one holding these streams under the session key.
    const auto commentHolding = [&](std::vector<std::pair<std::string, std::string>> streams) {
        StreamArchive archive;
        std::vector<MemoryStream> data;
        // addStream keeps pointers into data, so the vector must not reallocate while streams are
        // added; the reserve guarantees that.
        data.reserve(streams.size());
        for (const auto& [name, bytes] : streams) {
            data.emplace_back(bytes);
            archive.addStream(name, &data.back());
        }
        MemoryStream out;
        archive.save(out, {.compress = true, .key = session});
        return comment.substr(0, 66) + encodeHex(out.data());
    };
    struct Case {
        const char* name;
        std::string comment;
        ShowStatus expected;
        std::string shown;
    };
    std::string lastBlockChanged = comment;
    // The digit toggles between '0' and '1' so it always differs from the original.
    lastBlockChanged[lastBlockChanged.size() - 3] =
        lastBlockChanged[lastBlockChanged.size() - 3] == '0' ? '1' : '0';
    // A lone CR and trailing zero bytes are accepted, the zeros being dropped. A zero inside, a
    // bare LF, more than 30000 characters, a second stream or a differently cased name are refused
    // as damaged.
    const Case cases[] = {
        {"as hidden", comment, ShowStatus::Shown, std::string(kMessage)},
        {"CR LF and a lone CR", commentHolding({{"MEMO1", "a\r\nb\rc"}}), ShowStatus::Shown,
         "a\r\nb\rc"},
        {"zero bytes at the end", commentHolding({{"MEMO1", std::string("ab\0\0", 4)}}),
         ShowStatus::Shown, "ab"},
        {"a zero byte inside", commentHolding({{"MEMO1", std::string("a\0b", 3)}}),
         ShowStatus::Damaged, ""},
        {"a line feed without its CR", commentHolding({{"MEMO1", "a\nb"}}), ShowStatus::Damaged,
         ""},
        {"longer than a message", commentHolding({{"MEMO1", std::string(30001, 'x')}}),
         ShowStatus::Damaged, ""},
        {"another stream beside it", commentHolding({{"MEMO1", "a"}, {"MEMO2", "b"}}),
         ShowStatus::Damaged, ""},
        {"the name in another case", commentHolding({{"memo1", "a"}}), ShowStatus::Damaged, ""},
    };
    for (const Case& c : cases) {
        // The comment text goes straight to showPublicKeyComment; no picture is involved.
        const ShowResult result = showPublicKeyComment(c.comment, "bob's password", bobFiles());
        EXPECT_EQ(result.status, c.expected) << c.name;
        EXPECT_EQ(result.message, c.shown) << c.name;
    }
    // The last block carries the filler and count bytes: a change there never shows.
    EXPECT_NE(showPublicKeyComment(lastBlockChanged, "bob's password", bobFiles()).status,
              ShowStatus::Shown);
}

TEST_F(PublicKeyPipelineTest, RecipientIsTheChosenEntryNotAPositionInTheStore) {
    // A nameless triple stands before the two correspondents.
    const std::filesystem::path store = folder / "Keys.dat";
    // The store starts with a triple whose name line is empty, and loadKeyStore keeps only the two
    // named entries.
    saveKeyFile(store,
                "\r\nghost@example.org\r\n" + annKey_.key + "\r\n" + storeText({annKey_, bobKey_}));
    const std::vector<PublicKeyEntry> entries = loadKeyStore(store);
    ASSERT_EQ(entries.size(), 2u);

    // storeText lists Ann then Bob, so entries[1] is Bob's key; the hide uses that key, not a
    // position in the store.
    hideForRecipient(request(), entries[1].key);
    EXPECT_EQ(show(bobFiles(), "bob's password").status, ShowStatus::Shown);
    EXPECT_EQ(show(annFiles(), "ann's password").status, ShowStatus::BadPassword);
}

TEST_F(PublicKeyPipelineTest, TwoHidesOfOneMessageDiffer) {
    const std::string first = buildPublicKeyPayload(kMessage, bobKey_.key);
    const std::string second = buildPublicKeyPayload(kMessage, bobKey_.key);
    // Both the exchanged value and the archive must differ between the two builds of one message,
    // yet both decode to it.
    EXPECT_NE(first.substr(0, 64), second.substr(0, 64));
    EXPECT_NE(first.substr(66), second.substr(66));
    for (const std::string& payload : {first, second}) {
        const ShowResult shown =
            decodePublicKeyPayload(payload, confirmPassword("bob's password", bobFiles()));
        EXPECT_EQ(shown.message, kMessage);
    }
}

TEST_F(PublicKeyPipelineTest, PicturesOfTheOtherModeAreNotOpened) {
    HideRequest symmetric = request();
    symmetric.password = "a password";
    // recipientChosen is set, but the request's mode is left at its default, and the password is
    // used; the public-key show then calls this BadPassword.
    hidePicture(symmetric);
    EXPECT_EQ(show(bobFiles(), "a password").status, ShowStatus::BadPassword);

    // Restores the clean picture over the one just rewritten before hiding in the other mode.
    std::filesystem::copy_file(shared_->path() / "picture.jpg", picture,
                               std::filesystem::copy_options::overwrite_existing);
    hideForRecipient(request(), bobKey_.key);
    // Showing a public-key comment as a password payload is also BadPassword.
    EXPECT_EQ(showComment(readPictureComment(picture), "bob's password").status,
              ShowStatus::BadPassword);
}

TEST_F(PublicKeyPipelineTest, ARecipientKeyThatGivesNoSessionKeyIsRefused) {
    const std::string before = readBytes(picture);
    // An empty string, text that is not hex and small values all fail with recipientKeyInvalid.
    for (const std::string key : {"", "0001", "0000", "NOT A KEY", "ZZZZ"}) {
        EXPECT_EQ(userErrorOf([&] { hideForRecipient(request(), key); }),
                  texts::recipientKeyInvalid)
            << key;
    }
    // None of those refusals wrote to the picture.
    EXPECT_EQ(readBytes(picture), before);

    HideRequest none = request();
    none.recipientChosen = false;
    // With no recipient chosen, the mustChoosePublicKey refusal comes even though a valid key is
    // supplied.
    EXPECT_EQ(userErrorOf([&] { hideForRecipient(none, bobKey_.key); }),
              texts::mustChoosePublicKey);
}

TEST_F(PublicKeyPipelineTest, ShortExchangedValuesAreReadWhetherFilledOrNot) {
    // This one-time value gives an exchanged value of 60 digits (its top word is zero).
    LongInteger k;
    // The value 68161 is split into 16-bit digits, the low half first, giving a two-digit integer.
    k.setDigit(1, 68161 & 0xFFFF);
    k.setDigit(2, 68161 >> 16);
    k.setLength(2);
    const EncodedSecret secret = encodeSecret(hexToInteger(bobKey_.key), k);
    const std::string exchanged = integerToHex(secret.exchanged);
    ASSERT_EQ(exchanged.size(), 60u);
    const std::string archiveText = sealMessage(kMessage, integerToHex(secret.session), 1 << 16);

    // publicKeyPayload pads the 60 digits with leading zeros up to 64.
    const std::string filled = publicKeyPayload(exchanged, archiveText);
    EXPECT_EQ(filled, "0000" + exchanged + "\r\n" + archiveText);
    // The unpadded 60-digit form decodes just as well as the padded one.
    const std::string unfilled = exchanged + "\r\n" + archiveText;  // as an older writer left it
    for (const std::string& payload : {filled, unfilled}) {
        const ShowResult shown =
            decodePublicKeyPayload(payload, confirmPassword("bob's password", bobFiles()));
        EXPECT_EQ(shown.status, ShowStatus::Shown);
        EXPECT_EQ(shown.message, kMessage);
    }
}

TEST_F(PublicKeyPipelineTest, ArchiveLimitLeavesRoomForTheFirstLine) {
    // Random bytes hardly compress: find a length whose archive fits the comment in password
    // mode but not beside the exchanged value.
    std::mt19937 random(5);
    std::string text(33000, '\0');
    for (char& c : text) c = static_cast<char>(random());
    // An archive's size in bytes is half its hex length.
    const auto archiveSize = [&](std::size_t length) {
        return sealMessage(std::string_view(text).substr(0, length), "a password", 1 << 20).size() /
               2;
    };
    // The search keeps low at a length that fits the public-key limit and high at one that exceeds
    // it, halving until the two lengths are adjacent.
    std::size_t low = 30000, high = 33000;  // archive below the limit at low, above it at high
    ASSERT_LE(archiveSize(low), kMaximumPublicKeyArchiveSize);
    ASSERT_GT(archiveSize(high), kMaximumArchiveSize);
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        (archiveSize(middle) <= kMaximumPublicKeyArchiveSize ? low : high) = middle;
    }
    const std::string message = text.substr(0, high);
    // high is the shortest length over the public-key limit, and it must still be within the
    // password-mode limit for the two payloads to differ.
    ASSERT_LE(archiveSize(high), kMaximumArchiveSize);

    // The same message is accepted in password mode and refused as messageTooLong beside the
    // exchanged value.
    EXPECT_NO_THROW(buildPasswordPayload(message, "a password"));
    EXPECT_EQ(userErrorOf([&] { buildPublicKeyPayload(message, bobKey_.key); }),
              texts::messageTooLong);
    const std::string fits = buildPublicKeyPayload(text.substr(0, low), bobKey_.key);
    // The longest message that fits gives a whole payload, first line included, of at most 65533
    // characters.
    EXPECT_LE(fits.size(), 65533u);
}

TEST_F(PublicKeyPipelineTest, ShowNeedsTheSecretKeyFileOnlyForAMessage) {
    // These key files do not exist.
    const KeyFiles none(folder / "nobody");
    // Comments that are not messages return NoMessage without reading the key files.
    EXPECT_EQ(showPublicKeyComment("just a comment", "password", none).status,
              ShowStatus::NoMessage);
    EXPECT_EQ(showPublicKeyComment("", "password", none).status, ShowStatus::NoMessage);

    hideForRecipient(request(), bobKey_.key);
    // A real message for the missing keys throws privateKeyMissing instead of returning a status.
    EXPECT_EQ(userErrorOf([&] { show(none, "bob's password"); }), texts::privateKeyMissing);
    // An empty picture path gives NoPictureOpened even with valid key files.
    EXPECT_EQ(showPictureForKeyPair(ShowRequest{"", "x"}, bobFiles()).status,
              ShowStatus::NoPictureOpened);
}

}  // namespace
}  // namespace quillmark
