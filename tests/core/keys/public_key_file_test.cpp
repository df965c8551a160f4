/*
 * Tests for checking, reading, naming and exporting public key files. Each fixture test gets its
 * own scratch folder with a KeyFiles layout under "data". createKeyPair fills that layout with a
 * pair, and readBytes and writeBytes handle raw file contents. userErrorOf runs a call and yields
 * the BilingualText of the user error it raises, so each failure can be matched to its own
 * message.
 */
#include "keys/public_key_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include <gtest/gtest.h>

#include "jpeg_fixtures.h"
#include "key_fixtures.h"
#include "keys/data_folder.h"
#include "keys/key_text.h"
#include "texts/key_messages.h"
#include "user_error.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

class PublicKeyFileTest : public ::testing::Test {
protected:
    // Declared before files on purpose: members are built in declaration order, and files needs
    // folder.path() to exist.
    ScratchDirectory folder;
    KeyFiles files{folder.path() / "data"};
};

TEST_F(PublicKeyFileTest, OnlyPointsOfTheSubgroupAreValidKeys) {
    // The key comes from a real pair, so it is a point the checker has to accept.
    const std::string key = createKeyPair(files, "Ann", "a@b", "123456").key;
    std::string lower = key;
    // The "lower case" case expects false, so the check is case-sensitive, and this test relies on
    // the generated key containing at least one letter digit.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Case {
        const char* name;
        std::string key;
        bool valid;
    };
    const Case cases[] = {
        {"a key of a pair", key, true},
        {"empty", "", false},
        {"lower case", lower, false},
        {"a character cut off", key.substr(0, key.size() - 1), false},
        {"longer than 64 digits", "0000" + key, false},
        {"a letter outside hexadecimal", "G" + key.substr(1), false},
        {"the point of order two, (0, sqrt b)", "0001", false},
        {"zero: the point at infinity", "0000", false},
    };
    // The case name goes into the failure message, so a failing row can be told apart from the
    // others.
    for (const Case& c : cases) EXPECT_EQ(isValidPublicKey(c.key), c.valid) << c.name;
}

TEST_F(PublicKeyFileTest, ReadingRefusesEachKindOfBadFileWithItsOwnError) {
    const std::string key = createKeyPair(files, "Ann", "a@b", "123456").key;
    // The same path is overwritten for every case.
    const std::filesystem::path file = folder / "friend.pkey";
    struct Case {
        const char* name;
        std::string bytes;  // written as they are
        BilingualText expected;
    };
    // A Key.skey holds fewer lines than a public key file, so it counts as incomplete rather than
    // unreadable.
    const Case cases[] = {
        {"not a key file", "this is not hexadecimal", texts::publicKeyFileUnreadable},
        {"empty", "", texts::publicKeyFileUnreadable},
        {"two lines", encodeKeyText("Bob\r\nbob@example.org"), texts::publicKeyFileIncomplete},
        {"a Key.skey", readBytes(files.secretKey), texts::publicKeyFileIncomplete},
        {"a key that is no curve point", encodeKeyText("Bob\r\nb@e\r\n0001"),
         texts::publicKeyInvalid},
        {"no key", encodeKeyText("Bob\r\nb@e\r\n"), texts::publicKeyFileIncomplete},
    };
    for (const Case& c : cases) {
        // Each case replaces the file's whole contents before the read.
        writeBytes(file, c.bytes);
        EXPECT_EQ(userErrorOf([&] { readPublicKeyFile(file); }), c.expected) << c.name;
    }
    // A missing file gets its own message, separate from an unreadable one.
    EXPECT_EQ(userErrorOf([&] { readPublicKeyFile(folder / "missing.pkey"); }),
              texts::publicKeyFileMissing);

    // Three lines, name, address and key, joined by CRLF, read back as the matching entry.
    saveKeyFile(file, "Bob\r\nbob@example.org\r\n" + key);
    EXPECT_EQ(readPublicKeyFile(file), (PublicKeyEntry{"Bob", "bob@example.org", key}));
}

TEST(ExportName, DropsSeparatorsAndControlCharacters) {
    struct Case {
        std::string_view owner;
        std::string_view name;
    };
    // Path separators and control characters, including tab and 0x7F, are dropped, but dots stay.
    // So "../../etc/passwd" keeps no separator. A name left empty falls back to "key". Bytes above
    // 0x7F, such as 0xE9, pass through.
    const Case cases[] = {
        {"Ann Smith", "Ann Smith.pkey"}, {"../../etc/passwd", "....etcpasswd.pkey"},
        {"a\\b/c", "abc.pkey"},          {"Ann\tSmith\x7F", "AnnSmith.pkey"},
        {"/\\\x01", "key.pkey"},         {"", "key.pkey"},
        {"Zo\xE9", "Zo\xE9.pkey"},
    };
    for (const Case& c : cases) EXPECT_EQ(exportFileName(c.owner), c.name) << c.owner;

    struct Extension {
        const char* chosen;
        const char* written;
    };
    // The extension is matched without regard to case, and only in the last path component. So
    // "dir.pkey/friend" still gets ".pkey" appended, and "friend.txt" keeps ".txt".
    const Extension extensions[] = {
        {"friend", "friend.pkey"},
        {"friend.PKEY", "friend.PKEY"},
        {"friend.pKey", "friend.pKey"},
        {"friend.txt", "friend.txt.pkey"},
        {"dir.pkey/friend", "dir.pkey/friend.pkey"},
    };
    for (const Extension& e : extensions) EXPECT_EQ(withPublicKeyExtension(e.chosen), e.written);
}

// With no pair the call raises noKeyCreated. With a damaged Key.skey it falls back to "key.pkey"
// instead of failing.
TEST_F(PublicKeyFileTest, ProposedNameComesFromTheOwnerInKeySkey) {
    EXPECT_EQ(userErrorOf([&] { proposedExportName(files); }), texts::noKeyCreated);
    createKeyPair(files, "Ann/Smith", "a@b", "123456");
    EXPECT_EQ(proposedExportName(files), "AnnSmith.pkey");
    writeBytes(files.secretKey, "damaged");
    EXPECT_EQ(proposedExportName(files), "key.pkey");
}

TEST_F(PublicKeyFileTest, ExportIsAByteCopyOfKeyPkey) {
    createKeyPair(files, "Ann", "a@b", "123456");
    // The chosen name has no extension, so ".pkey" is appended to it and the written path is
    // returned.
    const std::filesystem::path written = exportPublicKey(files, folder / "friend", false);
    EXPECT_EQ(written, folder / "friend.pkey");
    EXPECT_EQ(readBytes(written), readBytes(files.publicKey));
    // Equal modification times show that the copy carries Key.pkey's time, not just its bytes.
    EXPECT_EQ(std::filesystem::last_write_time(written),
              std::filesystem::last_write_time(files.publicKey));

    writeBytes(written, "mine");
    // When overwrite is false, an existing target is refused and left as it was.
    EXPECT_EQ(userErrorOf([&] { exportPublicKey(files, written, false); }),
              texts::exportFileExists);
    EXPECT_EQ(readBytes(written), "mine");
    exportPublicKey(files, written, true);
    EXPECT_EQ(readBytes(written), readBytes(files.publicKey));
}

TEST_F(PublicKeyFileTest, ExportNeedsTheWholePair) {
    const std::filesystem::path target = folder / "friend.pkey";
    // Without a pair, the missing secret key is reported first.
    EXPECT_EQ(userErrorOf([&] { exportPublicKey(files, target, true); }), texts::noKeyCreated);
    createKeyPair(files, "Ann", "a@b", "123456");
    // A damaged Key.pkey counts as a missing source, the same as a removed one.
    writeBytes(files.publicKey, "262A00");
    EXPECT_EQ(userErrorOf([&] { exportPublicKey(files, target, true); }),
              texts::exportSourceMissing);
    std::filesystem::remove(files.publicKey);
    EXPECT_EQ(userErrorOf([&] { exportPublicKey(files, target, true); }),
              texts::exportSourceMissing);
    // None of the refused exports leaves a target file behind.
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(PublicKeyFileTest, AnUnreadablePairIsNotAMissingOne) {
    // Root ignores mode bits, so the folder would stay readable and nothing would be thrown.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    createKeyPair(files, "Ann", "a@b", "123456");
    ::chmod(files.personalKeys.c_str(), 0);
    // A folder that cannot be read raises a system error, not the user error for a missing pair.
    // The mode is restored afterwards, even when this check fails, so the scratch folder can be
    // removed.
    EXPECT_THROW(readOwnPublicKey(files), std::system_error);
    ::chmod(files.personalKeys.c_str(), 0700);
}

}  // namespace
}  // namespace quillmark
