/*
 * Tests the password-mode hide and show pipeline from end to end. checkHide validates a request,
 * hidePicture writes a hex payload into a JPEG comment, and showPicture, showComment and
 * decodePasswordPayload read it back. inspectComment classifies a comment without any password,
 * and each case here is checked against it too. Payloads come either from buildPasswordPayload or
 * straight from a StreamArchive through payloadHolding and serialise, which lets a test choose
 * compression, encryption, stream name and the trailing length digits. Tests that touch files use
 * a fixture that writes a fresh baseline JPEG into its own scratch directory.
 */
#include "message/password_pipeline.h"

#include <random>

#include <gtest/gtest.h>

#include "archive/stream_archive.h"
#include "cipher/blowfish_stream.h"
#include "io/hex_text.h"
#include "io/memory_stream.h"
#include "jpeg/jpeg_comment.h"
#include "jpeg_fixtures.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

// Found by search: its Blowfish key schedule has an S-box with two equal entries.
constexpr std::string_view kWeakPassword = "pass22941";

// Only these four fields are set; mode, alreadyHidden and recipientChosen keep their defaults,
// which the check cases then change one at a time.
HideRequest hideRequest(std::filesystem::path picture, std::string message, std::string password,
                        std::string destinationName = {}) {
    HideRequest request;
    request.picture = std::move(picture);
    request.message = std::move(message);
    request.password = std::move(password);
    request.destinationName = std::move(destinationName);
    return request;
}

// Each char goes through unsigned char before tolower, since a negative value such as a byte above
// 0x7F is undefined behaviour for tolower.
std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Produces the same text form a picture comment carries: the saved archive's bytes as hexadecimal,
// two digits per byte.
std::string serialise(const StreamArchive& archive, const ArchiveSaveOptions& options) {
    MemoryStream out;
    archive.save(out, options);
    return encodeHex(out.data());
}

// An archive holding stored under name, saved under key, or without encryption when key is
// empty.
std::string payloadHolding(std::string_view stored, std::string_view key, bool compressed = true,
                           std::string_view name = "MEMO1") {
    // The archive holds memo by pointer, so memo must outlive the save; both are locals and
    // serialise runs before either is destroyed.
    StreamArchive archive;
    MemoryStream memo(stored);
    archive.addStream(name, &memo);
    return serialise(archive, {.compress = compressed, .key = key});
}

// Each case breaks one or two rules of an otherwise valid request. Where two rules break together,
// the expected text shows which check runs first.
TEST(PasswordPipeline, HideChecksRunInOrder) {
    const HideRequest good = hideRequest("in.jpg", "m", "secret");
    struct Case {
        const char* name;
        HideRequest request;
        std::optional<BilingualText> expected;
    };
    // Copies the valid request and applies the change to the copy, so every case differs from good
    // only in what its lambda sets.
    auto with = [&](auto change) {
        HideRequest r = good;
        change(r);
        return r;
    };
    const Case cases[] = {
        {"all good", good, std::nullopt},
        {"no picture, nothing else either", HideRequest{}, texts::noImageOpened},
        {"prompt as picture", with([](auto& r) { r.picture = "Sélectionnez une image"; }),
         texts::noImageOpened},
        {"no text and short password", with([](auto& r) {
             // An empty message with a 5-character password reports noTextToHide, so the message
             // check comes before the password length check.
             r.message.clear();
             r.password = "12345";
         }),
         texts::noTextToHide},
        {"5 characters", with([](auto& r) {
             // A short password with alreadyHidden set reports passwordTooShort, so the length
             // check comes before the already-hidden check.
             r.password = "12345";
             r.alreadyHidden = true;
         }),
         texts::passwordTooShort},
        {"6 characters", with([](auto& r) { r.password = "123456"; }), std::nullopt},
        {"30000 characters as stored",
         with([](auto& r) { r.message = std::string(29998, 'x') + "\r\n"; }), std::nullopt},
        {"30001 characters as stored, short password", with([](auto& r) {
             // As stored, CR LF counts as two characters: 29998 + 2 = 30000 passes above, while 2
             // + 29999 = 30001 is over the limit and is reported before the short password.
             r.message = "\r\n" + std::string(29999, 'x');
             r.password = "12345";
         }),
         texts::messageOverLimit},
        {"80 characters", with([](auto& r) { r.password.assign(80, 'x'); }), std::nullopt},
        {"81 characters", with([](auto& r) { r.password.assign(81, 'x'); }),
         texts::passwordTooLong},
        {"public key without recipient", with([](auto& r) {
             // In public-key mode an empty password is not refused; the missing recipient is what
             // gets reported.
             r.mode = EncryptionMode::Asymmetric;
             r.password.clear();
         }),
         texts::mustChoosePublicKey},
        {"public key with recipient", with([](auto& r) {
             // With a recipient chosen the request passes; the password "secret" left from good
             // does not cause a refusal.
             r.mode = EncryptionMode::Asymmetric;
             r.recipientChosen = true;
         }),
         std::nullopt},
        {"already hidden", with([](auto& r) { r.alreadyHidden = true; }), texts::alreadyHidden},
    };
    // An expected nullopt means checkHide finds nothing wrong with the request.
    for (const Case& c : cases) EXPECT_EQ(checkHide(c.request), c.expected) << c.name;
}

TEST(PasswordPipeline, DestinationNamesAndLengthDigits) {
    // ".jpg" is appended unless the name already ends in .jpg in any letter case. ".jpeg" does not
    // count, and a dot inside a directory name is not taken as an extension.
    const std::pair<const char*, const char*> names[] = {
        {"out", "out.jpg"},
        {"out.JPG", "out.JPG"},
        {"out.jpg", "out.jpg"},
        {"Photo.JpG", "Photo.JpG"},
        {"out.jpeg", "out.jpeg.jpg"},
        {"dir.v2/photo", "dir.v2/photo.jpg"},
        {"/tmp/a.b.jpg", "/tmp/a.b.jpg"},
    };
    for (const auto& [typed, expected] : names)
        EXPECT_EQ(destinationPath(typed), expected) << typed;
    // Password lengths become two decimal digits, zero-padded below 10.
    EXPECT_EQ(passwordLengthDigits(6), "06");
    EXPECT_EQ(passwordLengthDigits(9), "09");
    EXPECT_EQ(passwordLengthDigits(80), "80");
}

// Every test gets its own directory and a new picture, so a test that rewrites, moves or links the
// picture leaves nothing for the next one.
class PasswordPipelinePictureTest : public ::testing::Test {
protected:
    ScratchDirectory dir{"pipeline"};
    std::filesystem::path picture = dir / "picture.jpg";

    void SetUp() override { makeJpeg(picture, JpegKind::Baseline); }
};

TEST_F(PasswordPipelinePictureTest, HidesIntoADestinationAndShowsBack) {
    const std::string original = readBytes(picture);
    // Bytes 0xE9 and 0x80 and a CR LF check that non-ASCII bytes and line breaks come back byte
    // for byte.
    const std::string message = "Caf\xE9 \x80 5\r\nsecond line";
    const HideResult hidden =
        hidePicture(hideRequest(picture, message, "secret", (dir / "out").string()));

    EXPECT_EQ(hidden.writtenFile, dir / "out.jpg");
    EXPECT_EQ(hidden.oldSize, original.size());
    EXPECT_EQ(hidden.newSize, std::filesystem::file_size(dir / "out.jpg"));
    // The 4 extra bytes match a JPEG comment segment's two-byte marker and two-byte length field
    // added around the hex comment.
    EXPECT_EQ(hidden.newSize, original.size() + hidden.comment.size() + 4);
    // With a destination given, the source picture is left exactly as it was.
    EXPECT_EQ(readBytes(picture), original);
    EXPECT_TRUE(hidden.comment.starts_with("262A"));
    EXPECT_EQ(hidden.comment.size() % 2, 0u);
    EXPECT_EQ(hidden.comment.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    const ShowResult shown = showPicture({.picture = dir / "out.jpg", .password = "secret"});
    EXPECT_EQ(shown.status, ShowStatus::Shown);
    EXPECT_EQ(shown.message, message);
}

TEST_F(PasswordPipelinePictureTest, HidesInPlaceReplacingTheOldComment) {
    // wrjpgcom first gives the picture an existing comment "old". After an in-place hide, rdjpgcom
    // prints only the new comment, so the old one was replaced rather than kept beside it.
    ASSERT_EQ(runCommand("wrjpgcom -comment old " + quoted(picture) + " > " + quoted(dir / "c.jpg"))
                  .exitCode,
              0);
    const HideResult hidden = hidePicture(hideRequest(dir / "c.jpg", "m", "123456"));
    EXPECT_EQ(hidden.writtenFile, dir / "c.jpg");
    EXPECT_EQ(rdjpgcomOutput(dir / "c.jpg"), hidden.comment + "\n");
    EXPECT_EQ(showPicture({.picture = dir / "c.jpg", .password = "123456"}).message, "m");
}

TEST_F(PasswordPipelinePictureTest, ACopyKeepsThePicturesPermissionsAndALinkedPictureStaysLinked) {
    // A private picture's copy is as private as the picture.
    std::filesystem::permissions(picture, std::filesystem::perms(0600));
    hidePicture(hideRequest(picture, "m", "secret", (dir / "copy").string()));
    EXPECT_EQ(std::filesystem::status(dir / "copy.jpg").permissions(),
              std::filesystem::perms(0600));

    // A picture given through a symbolic link is rewritten where the link leads.
    std::filesystem::create_directory(dir / "elsewhere");
    // Moves the real file away and puts a relative symbolic link in its place, so the hide below
    // has to write through the link.
    std::filesystem::rename(picture, dir / "elsewhere" / "real.jpg");
    std::filesystem::create_symlink("elsewhere/real.jpg", picture);
    const HideResult hidden = hidePicture(hideRequest(picture, "linked", "secret"));
    EXPECT_EQ(hidden.writtenFile, picture);
    EXPECT_TRUE(std::filesystem::is_symlink(picture));
    EXPECT_EQ(
        showPicture({.picture = dir / "elsewhere" / "real.jpg", .password = "secret"}).message,
        "linked");
    // Only real.jpg remains in the target directory, so the rewrite left no temporary or backup
    // file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "elsewhere"), {}), 1);
}

TEST_F(PasswordPipelinePictureTest, ShowOutcomes) {
    const std::string payload = buildPasswordPayload("hello", "seven77");
    // A 64-digit first line and CR LF in front of a password payload make it look like a
    // public-key comment.
    const std::string publicKeyPayload = std::string(64, 'A') + "\r\n" + payload;
    struct Case {
        const char* name;
        std::string comment;
        std::string password;
        ShowStatus expected;
    };
    // An empty comment gives NoMessage even with a 3-character password, while ordinary text with
    // 5 characters gives PasswordTooShort. The password length is judged only once a comment
    // exists. A payload cut by one hex byte, or opened with a password one character longer, reads
    // as a bad password rather than as no message.
    const Case cases[] = {
        {"right password", payload, "seven77", ShowStatus::Shown},
        {"no comment, before the password check", "", "123", ShowStatus::NoMessage},
        {"ordinary text, short password", "Made with a camera", "12345",
         ShowStatus::PasswordTooShort},
        {"ordinary text", "Made with a camera", "123456", ShowStatus::NoMessage},
        {"public-key payload: no password opens it", publicKeyPayload, "seven77",
         ShowStatus::BadPassword},
        {"wrong password", payload, "seven78", ShowStatus::BadPassword},
        {"8 characters typed", payload, "seven777", ShowStatus::BadPassword},
        {"lower-case hexadecimal", lowerCase(payload), "seven77", ShowStatus::Shown},
        {"cut short", payload.substr(0, payload.size() - 2), "seven77", ShowStatus::BadPassword},
    };
    for (const Case& c : cases) {
        const ShowResult result = showComment(c.comment, c.password);
        EXPECT_EQ(result.status, c.expected) << c.name;
        if (c.expected == ShowStatus::Shown) {
            EXPECT_EQ(result.message, "hello") << c.name;
        }
    }
    // A picture without a comment, and one that is not a JPEG picture.
    EXPECT_EQ(showPicture({.picture = picture, .password = "x"}).status, ShowStatus::NoMessage);
    // An empty picture path gives a status, while a file that is not a JPEG throws UserError
    // instead of returning one.
    EXPECT_EQ(showPicture({.picture = "", .password = "secret"}).status,
              ShowStatus::NoPictureOpened);
    writeBytes(dir / "text.jpg", "hello");
    EXPECT_THROW(showPicture({.picture = dir / "text.jpg", .password = "secret"}), UserError);
}

// A message that expands beyond what a message can be: the right password says so, a wrong one
// still says "Bad password".
TEST(PasswordPipeline, AMessageTooLargeToOpenIsToldByTheRightPassword) {
    // The stored text is 1000 characters beyond the expansion limit and ends in "07", the length
    // digits of the 7-character password.
    const std::string huge(std::size_t{kMessageExpandedLimit} + 1000, 'x');
    const std::string payload = payloadHolding(huge + "07", "seven77");
    // The text compresses far enough to fit a comment, so decoding really reaches the expansion
    // step.
    ASSERT_LE(payload.size(), kMaximumCommentSize);
    EXPECT_EQ(decodePasswordPayload(payload, "seven77").status, ShowStatus::TooLargeToOpen);
    // The size is reported only to the right password; with any other password the same payload
    // stays "Bad password".
    EXPECT_EQ(decodePasswordPayload(payload, "seven78").status, ShowStatus::BadPassword);
    EXPECT_EQ(messageFor(ShowStatus::TooLargeToOpen), texts::messageTooLargeToOpen);
}

// The archive opens under "eight888", but its digits claim 7 characters, so the 8 typed are
// refused.
TEST(PasswordPipeline, LengthDigitsDecideEvenWhenTheArchiveLoads) {
    // Made under the 8 characters typed, but carrying the digits of 7.
    EXPECT_EQ(decodePasswordPayload(payloadHolding("hi07", "eight888"), "eight888").status,
              ShowStatus::BadPassword);
    // When the digits match they are cut off the end and are not part of the message.
    EXPECT_EQ(decodePasswordPayload(payloadHolding("hi08", "eight888"), "eight888").message, "hi");
    // Stops at a zero byte; digits that are not a number, or no "MEMO1", are no message.
    EXPECT_EQ(decodePasswordPayload(payloadHolding(std::string("hi\0there08", 10), "eight888"),
                                    "eight888")
                  .message,
              "hi");
    EXPECT_EQ(decodePasswordPayload(payloadHolding("hi+8", "eight888"), "eight888").status,
              ShowStatus::NoMessage);
    // A properly keyed archive whose only stream is named OTHER is not a message.
    StreamArchive other;
    MemoryStream data("x08");
    other.addStream("OTHER", &data);
    EXPECT_EQ(decodePasswordPayload(serialise(other, {.key = "eight888"}), "eight888").status,
              ShowStatus::NoMessage);
}

// Every comment goes through both inspectComment and showComment, so the two must agree on what
// counts as a payload.
TEST(PasswordPipeline, ShowAndInfoJudgeCommentsAlike) {
    using Kind = PayloadInfo::Kind;
    const std::string payload = buildPasswordPayload("hello", "secret");
    // Compressed, not enciphered: a message of 300 000 characters in a few hundred bytes.
    const std::string bomb = payloadHolding(std::string(300000, 'a') + "06", "");
    // The payload stays small even though it expands to 300 000 characters, which is above the
    // message limit.
    ASSERT_LT(bomb.size(), 2000u);
    struct Case {
        const char* name;
        std::string comment;
        Kind kind;
        ShowStatus status;
        // Cases use "secret" and an enciphered archive unless they set otherwise.
        const char* password = "secret";
        bool notEnciphered = false;
    };
    // Trailing CR LF, a NUL or 15 blanks after a payload are tolerated, but other text makes the
    // whole comment plain text. Without a key, an archive lacking length digits, holding another
    // stream, or expanding beyond the limit is plain text rather than a message. A public-key
    // first line may be shorter than 64 hex digits but not longer.
    const Case cases[] = {
        {"no comment", "", Kind::None, ShowStatus::NoMessage},
        {"a date", "20230514", Kind::PlainText, ShowStatus::NoMessage},
        {"a hexadecimal word", "CAFE", Kind::PlainText, ShowStatus::NoMessage},
        {"one letter", "A", Kind::PlainText, ShowStatus::NoMessage},
        {"text", "Made with a camera", Kind::PlainText, ShowStatus::NoMessage},
        {"our flags, no body", "262A", Kind::PlainText, ShowStatus::NoMessage},
        {"our flags, less than a cipher block", "262A00112233", Kind::PlainText,
         ShowStatus::NoMessage},
        {"payload", payload, Kind::Password, ShowStatus::Shown},
        {"payload and CR LF", payload + "\r\n", Kind::Password, ShowStatus::Shown},
        {"payload and NUL", payload + std::string(1, '\0'), Kind::Password, ShowStatus::Shown},
        {"payload and 15 blanks", payload + std::string(15, ' '), Kind::Password,
         ShowStatus::Shown},
        {"payload and a sentence", payload + " is what I was sent", Kind::PlainText,
         ShowStatus::NoMessage},
        {"payload and CR LF, wrong password", payload + "\r\n", Kind::Password,
         ShowStatus::BadPassword, "secre7"},
        {"not enciphered", payloadHolding("hello06", ""), Kind::Password, ShowStatus::Shown,
         "secret", true},
        {"neither compressed nor enciphered", payloadHolding("hello06", "", false), Kind::Password,
         ShowStatus::Shown, "secret", true},
        {"not enciphered, no length digits", payloadHolding("hello", ""), Kind::PlainText,
         ShowStatus::NoMessage},
        {"not enciphered, another stream", payloadHolding("hello06", "", true, "OTHER"),
         Kind::PlainText, ShowStatus::NoMessage},
        {"not enciphered, expanding beyond any message", bomb, Kind::PlainText,
         ShowStatus::NoMessage},
        {"public-key payload", std::string(64, 'A') + "\r\n" + payload, Kind::PublicKey,
         ShowStatus::BadPassword},
        {"public-key payload, exchanged value without leading zeros", "ABCD\r\n" + payload,
         Kind::PublicKey, ShowStatus::BadPassword},
        {"a first line too long for an exchanged value", std::string(65, 'A') + "\r\n" + payload,
         Kind::PlainText, ShowStatus::NoMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inspectComment(c.comment).kind, c.kind);
        const ShowResult shown = showComment(c.comment, c.password);
        EXPECT_EQ(shown.status, c.status);
        // notEnciphered is true only for archives saved without a key.
        EXPECT_EQ(shown.notEnciphered, c.notEnciphered);
        if (c.status == ShowStatus::Shown) {
            EXPECT_EQ(shown.message, "hello");
        }
    }
}

TEST(PasswordPipeline, APreviouslyLoadedArchiveNeverLeaksIntoTheNextHide) {
    // A crafted picture: no compression, no encryption, a foreign stream beside the message.
    StreamArchive crafted;
    MemoryStream memo("bait06"), foreign("foreign data");
    crafted.addStream("MEMO1", &memo);
    crafted.addStream("EXTRA", &foreign);
    // No compression and an empty key save flags that encode as "2020" rather than "262A".
    const std::string craftedPayload = serialise(crafted, {.compress = false, .key = {}});
    ASSERT_TRUE(craftedPayload.starts_with("2020"));

    // The crafted archive does decode, with both streams, before the next payload is built.
    ASSERT_EQ(decodePasswordPayload(craftedPayload, "secret").status, ShowStatus::Shown);
    // buildPasswordPayload runs after the crafted archive was decoded; the "262A" prefix shows it
    // is compressed and enciphered as usual.
    const std::string payload = buildPasswordPayload("next", "secret");
    EXPECT_TRUE(payload.starts_with("262A"));
    StreamArchive reader;
    MemoryStream bytes{std::span<const std::uint8_t>(decodeHex(payload).bytes)};
    reader.load(bytes, "secret");
    // A fresh reader finds only MEMO1, so the EXTRA stream decoded before was not carried into the
    // new archive.
    EXPECT_EQ(reader.streamNames(), std::vector<std::string>{"MEMO1"});
}

TEST_F(PasswordPipelinePictureTest, RefusesWeakPasswordsAndTooLongMessagesWritingNothing) {
    // Without this check, the weak-password case below would test nothing.
    ASSERT_TRUE(hasWeakBlowfishKey(kWeakPassword));
    const std::string original = readBytes(picture);
    // 33000 bytes from a fixed seed give the same barely compressible text on every run.
    std::string noise(33000, '\0');
    std::mt19937 random(3);
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    struct Case {
        std::string message;
        std::string password;
        BilingualText expected;
    };
    const Case cases[] = {
        {"m", std::string(kWeakPassword), texts::weakPassword},
        {std::string(30001, 'a'), "secret", texts::messageOverLimit},
    };
    for (const Case& c : cases) {
        // Each refusal is tried both in place and with a destination name.
        for (const std::string destination : {"", "dest"}) {
            try {
                hidePicture(hideRequest(picture, c.message, c.password,
                                        destination.empty() ? "" : (dir / destination).string()));
                // Reached only when hidePicture returned without throwing.
                ADD_FAILURE() << "hidden";
            } catch (const UserError& error) {
                EXPECT_EQ(error.text(), c.expected);
            }
            // After a refusal the picture is unchanged and no destination file exists, so both
            // checks run before anything is written.
            EXPECT_EQ(readBytes(picture), original);
            EXPECT_FALSE(std::filesystem::exists(dir / "dest.jpg"));
        }
    }
    // Archives made that way by other programs still open.
    EXPECT_EQ(decodePasswordPayload(payloadHolding("old09", kWeakPassword), kWeakPassword).message,
              "old");
    // A message that compresses well fits even when long; noise that does not fit the comment
    // segment is refused by the payload builder itself.
    EXPECT_NO_THROW(buildPasswordPayload(std::string(30000, 'a'), "secret"));
    try {
        buildPasswordPayload(noise, "secret");
        ADD_FAILURE() << "built";
    } catch (const UserError& error) {
        EXPECT_EQ(error.text(), texts::messageTooLong);
    }
}

TEST(PasswordPipeline, InspectsCommentsWithoutAPassword) {
    const std::string payload = buildPasswordPayload("hello", "secret");
    const PayloadInfo password = inspectComment(payload);
    EXPECT_EQ(password.kind, PayloadInfo::Kind::Password);
    // archiveSize counts bytes, so twice that is the payload's length in hex digits with nothing
    // else in it.
    EXPECT_EQ(password.archiveSize * 2, payload.size());
    EXPECT_TRUE(password.compressed && password.encrypted);
    EXPECT_EQ(inspectComment(std::string(64, 'F') + "\r\n" + payload).kind,
              PayloadInfo::Kind::PublicKey);
    EXPECT_EQ(inspectComment("").kind, PayloadInfo::Kind::None);
    EXPECT_EQ(inspectComment("Made with a camera").kind, PayloadInfo::Kind::PlainText);
    // A bare "2020" is too short to be a payload, yet its flag field still reports no compression.
    EXPECT_EQ(inspectComment("2020").compressed, false);
}

}  // namespace
}  // namespace quillmark
