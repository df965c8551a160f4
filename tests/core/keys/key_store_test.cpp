/*
 * Tests the key store, an encoded list of public-key entries kept as name, e-mail and key line
 * triples. parseStoreText and storeText convert between text and entries; loadKeyStore,
 * importPublicKey and deletePublicKey read the file, change the list and save it back. A
 * suite-wide fixture makes four real key pairs once and copies each public file aside, and each
 * test gets a fresh scratch folder for the store. The tests pin duplicate detection, size and
 * owner limits, errors for damaged or non-regular stores, and that each change rereads the file.
 */
#include "keys/key_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <thread>

#include <gtest/gtest.h>

#include "jpeg_fixtures.h"
#include "key_fixtures.h"
#include "keys/key_text.h"
#include "texts/key_messages.h"
#include "user_error.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

// Correspondents with real key pairs, made once: making pairs costs a little.
struct Correspondent {
    // The entry createKeyPair returned for this person, the expected result of importing the file.
    PublicKeyEntry entry;
    std::filesystem::path file;  // the .pkey
};

class KeyStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Held by raw pointer so it outlives every test in the suite; TearDownTestSuite deletes
        // it.
        people_ = new ScratchDirectory("quillmark-people");
        const char* names[] = {"Ann", "Bob", "Cid", "Dee"};
        for (const char* name : names) {
            // Each person gets their own data folder, so the pairs do not replace one another.
            const KeyFiles files(people_->path() / name);
            Correspondent c;
            c.entry = createKeyPair(files, name, std::string(name) + "@example.org", "123456");
            c.file = people_->path() / (std::string(name) + ".pkey");
            // The copy lies outside any Personal Keys folder and serves as an import source.
            std::filesystem::copy_file(files.publicKey, c.file);
            correspondents_.push_back(c);
        }
    }
    static void TearDownTestSuite() {
        correspondents_.clear();
        delete people_;
    }
    // at() throws for an index past the four people instead of reading out of range.
    static const Correspondent& person(std::size_t i) { return correspondents_.at(i); }

    ScratchDirectory folder;
    // Recomputed for each test from its fresh scratch folder; the file does not exist at the
    // start.
    std::filesystem::path store = folder / "Keys.dat";

private:
    // Inline statics need no definition outside the class; the pointer stays null until
    // SetUpTestSuite.
    static inline ScratchDirectory* people_ = nullptr;
    static inline std::vector<Correspondent> correspondents_;
};

TEST_F(KeyStoreTest, ReadsTriplesSkippingNamelessOnesWithoutShiftingLaterKeys) {
    const std::string text =
        "Ann\r\na@e\r\nKEY-A\r\n"
        "\r\nghost@e\r\nKEY-GHOST\r\n"  // nameless: skipped, and Bob keeps his own key
        "Bob\r\n\r\nKEY-B\r\n"          // an empty e-mail reads as a blank
        "\r\n\r\n\r\n"                  // the empty triples a full list wrote
        "Cid\r\nc@e";                   // cut short: the missing key reads as a blank
    // The blank is one space, so the empty e-mail and the missing key come back as " ", not as
    // empty strings.
    const std::vector<PublicKeyEntry> expected = {
        {"Ann", "a@e", "KEY-A"}, {"Bob", " ", "KEY-B"}, {"Cid", "c@e", " "}};
    EXPECT_EQ(parseStoreText(text), expected);
    EXPECT_EQ(parseStoreText(""), std::vector<PublicKeyEntry>{});
}

TEST_F(KeyStoreTest, WritesTriplesWithALineEndAfterEveryLine) {
    // Writing turns an empty field into the same single blank that reading produces, and an empty
    // list into empty text.
    EXPECT_EQ(storeText({{"Ann", "a@e", "KEY-A"}, {"Bob", "", "KEY-B"}}),
              "Ann\r\na@e\r\nKEY-A\r\nBob\r\n \r\nKEY-B\r\n");
    EXPECT_EQ(storeText({}), "");
}

TEST_F(KeyStoreTest, ImportAddsTheEntryOnceAndKeepsEveryEntry) {
    EXPECT_EQ(loadKeyStore(store), std::vector<PublicKeyEntry>{}) << "no store yet";
    EXPECT_EQ(importPublicKey(person(0).file, store), person(0).entry);
    // The store text is the public-key text plus a final CR LF, since the store ends every line.
    EXPECT_EQ(*loadKeyFile(store), publicKeyText(person(0).entry) + "\r\n");

    const std::string before = readBytes(store);
    // A second import of the same file throws keyAlreadyEntered and leaves the file bytes
    // unchanged.
    EXPECT_EQ(userErrorOf([&] { importPublicKey(person(0).file, store); }),
              texts::keyAlreadyEntered);
    EXPECT_EQ(readBytes(store), before);

    // No fixed number of rows: a store of many entries keeps them all.
    std::vector<PublicKeyEntry> many;
    for (int i = 0; i < 15; ++i)
        many.push_back({"P" + std::to_string(i), "p@e", person(i % 4).entry.key});
    saveKeyFile(store, storeText(many));
    // The imported key already appears under other names in the list, yet the import succeeds, so
    // a duplicate takes more than the same key.
    importPublicKey(person(1).file, store);
    many.push_back(person(1).entry);
    EXPECT_EQ(loadKeyStore(store), many);
}

TEST_F(KeyStoreTest, DuplicateCheckTakesABlankAndAnEmptyFieldAlike) {
    // A store written from a list that held an empty e-mail as one blank.
    saveKeyFile(store, "Bob\r\n \r\n" + person(1).entry.key + "\r\n");
    const std::filesystem::path noEmail = folder / "bob.pkey";
    saveKeyFile(noEmail, "Bob\r\n\r\n" + person(1).entry.key);
    // The stored blank and the file's empty e-mail compare equal, so the import is refused as a
    // duplicate.
    EXPECT_EQ(userErrorOf([&] { importPublicKey(noEmail, store); }), texts::keyAlreadyEntered);

    // A nameless key is stored under a blank name, so that it is kept.
    std::filesystem::remove(store);
    saveKeyFile(noEmail, "\r\n\r\n" + person(1).entry.key);
    // Empty name and e-mail are both returned and stored as single blanks.
    EXPECT_EQ(importPublicKey(noEmail, store), (PublicKeyEntry{" ", " ", person(1).entry.key}));
    EXPECT_EQ(loadKeyStore(store).size(), 1u);
}

TEST_F(KeyStoreTest, ABadPublicKeyFileGetsItsOwnErrorAndStoresNothing) {
    importPublicKey(person(0).file, store);
    const std::string before = readBytes(store);
    const std::filesystem::path bad = folder / "bad.pkey";
    writeBytes(bad, "not a key file");
    // Text that does not decode is publicKeyFileUnreadable, while decoded text whose key fails
    // validation is publicKeyInvalid; neither changes the store.
    EXPECT_EQ(userErrorOf([&] { importPublicKey(bad, store); }), texts::publicKeyFileUnreadable);
    saveKeyFile(bad, "Eve\r\ne@e\r\n0001");
    EXPECT_EQ(userErrorOf([&] { importPublicKey(bad, store); }), texts::publicKeyInvalid);
    EXPECT_EQ(readBytes(store), before);
}

TEST_F(KeyStoreTest, ADamagedStoreIsReportedAndNeverOverwritten) {
    // Looks like key text but does not decode.
    writeBytes(store, "262A0BADC0FFEE");
    EXPECT_EQ(userErrorOf([&] { loadKeyStore(store); }), texts::keyStoreCorrupt);
    // Import and delete both refuse a corrupt store instead of starting a new list over it.
    EXPECT_EQ(userErrorOf([&] { importPublicKey(person(0).file, store); }), texts::keyStoreCorrupt);
    EXPECT_EQ(userErrorOf([&] { deletePublicKey(person(0).entry, store); }),
              texts::keyStoreCorrupt);
    EXPECT_EQ(readBytes(store), "262A0BADC0FFEE");

    // An empty file holds nothing to lose: it reads as an empty store.
    writeBytes(store, "");
    EXPECT_EQ(loadKeyStore(store), std::vector<PublicKeyEntry>{});
    importPublicKey(person(0).file, store);
    EXPECT_EQ(loadKeyStore(store).size(), 1u);
}

TEST_F(KeyStoreTest, DeleteRemovesTheEntryKeepingTheOrderAndTheFileGoesWhenEmpty) {
    for (std::size_t i = 0; i < 3; ++i) importPublicKey(person(i).file, store);
    // Deleting the middle entry keeps the other two in their order.
    deletePublicKey(person(1).entry, store);
    EXPECT_EQ(loadKeyStore(store), (std::vector<PublicKeyEntry>{person(0).entry, person(2).entry}));

    EXPECT_EQ(userErrorOf([&] { deletePublicKey(person(1).entry, store); }), texts::keyNotInStore);
    deletePublicKey(person(0).entry, store);
    deletePublicKey(person(2).entry, store);
    // Removing the last entry deletes the file; deleting from the absent store is keyNotInStore,
    // not a read error.
    EXPECT_FALSE(std::filesystem::exists(store));
    EXPECT_EQ(userErrorOf([&] { deletePublicKey(person(2).entry, store); }), texts::keyNotInStore);
}

TEST_F(KeyStoreTest, ChangesReadTheStoreAgainSoNoOtherChangeIsLost) {
    importPublicKey(person(0).file, store);
    importPublicKey(person(1).file, store);
    const std::vector<PublicKeyEntry> shown = loadKeyStore(store);  // one front end's list

    importPublicKey(person(2).file, store);  // the other front end
    deletePublicKey(shown[0], store);        // the first deletes from its list
    importPublicKey(person(3).file, store);
    // The deletion from the older list removed only its own entry, and the import made in between
    // survives, since each call loads the store anew.
    EXPECT_EQ(loadKeyStore(store),
              (std::vector<PublicKeyEntry>{person(1).entry, person(2).entry, person(3).entry}));
}

TEST_F(KeyStoreTest, ImportHoldsOwnersToTheLimitsOfCreation) {
    importPublicKey(person(0).file, store);
    const std::string key = person(1).entry.key;
    struct Case {
        std::string name;
        std::string email;
        BilingualText refusal;  // empty: accepted
    };
    // Owners get the limits creation has: at most 100 characters each, and any control character
    // refused, whether an escape sequence, backspaces, a tab or a byte in the C1 range such as
    // 0x9D.
    const Case cases[] = {
        {std::string(100, 'N'), std::string(100, 'e'), {}},
        {std::string(101, 'N'), "n@e", texts::publicKeyNameTooLong},
        {"Ned", std::string(101, 'e'), texts::publicKeyEmailTooLong},
        // A name that compresses to nothing: 9 MB in a file of a few kB.
        {std::string(9'000'000, 'N'), "n@e", texts::publicKeyNameTooLong},
        {"Mallory\x1B]0;owned\x07", "m@e", texts::publicKeyOwnerHasControlCharacter},
        {"Mallory\b\b\b\b\b\b\bBob", "m@e", texts::publicKeyOwnerHasControlCharacter},
        {"Eve", "e@e\tforged column", texts::publicKeyOwnerHasControlCharacter},
        {"Eve\x9D", "e@e", texts::publicKeyOwnerHasControlCharacter},
    };
    const std::filesystem::path file = folder / "crafted.pkey";
    for (const Case& c : cases) {
        saveKeyFile(file, publicKeyText({c.name, c.email, key}));
        if (c.refusal == BilingualText{}) {
            EXPECT_EQ(importPublicKey(file, store).name, c.name);
        } else {
            EXPECT_EQ(userErrorOf([&] { importPublicKey(file, store); }), c.refusal)
                << c.name.substr(0, 20);
        }
    }
    // The first entry plus the one accepted row; every refusal left the store alone.
    EXPECT_EQ(loadKeyStore(store).size(), 2u);
}

TEST_F(KeyStoreTest, TheStoreIsNeverWrittenLargerThanItsReaderReads) {
    // A store written before the limits, with a name that leaves room for 80 characters.
    const std::string& key = person(0).entry.key;
    // The name length leaves the decoded store exactly 80 characters below
    // kLongestKeyFilePlainText: the 9 covers "x@e" and three CR LF pairs, with the key counted on
    // its own.
    const std::string longName(kLongestKeyFilePlainText - 80 - (9 + key.size()), 'N');
    saveKeyFile(store, storeText({{longName, "x@e", key}}));
    ASSERT_EQ(loadKeyFile(store)->size(), kLongestKeyFilePlainText - 80);
    const std::string before = readBytes(store);

    // An entry of more would cross the bound: refused, the store kept as it was.
    const std::filesystem::path file = folder / "next.pkey";
    // This entry needs "Big", 100 e-mail characters, the key and 6 line-end bytes, more than the
    // 80 left, so it is refused.
    saveKeyFile(file, publicKeyText({"Big", std::string(100, 'e'), person(1).entry.key}));
    EXPECT_EQ(userErrorOf([&] { importPublicKey(file, store); }), texts::keyStoreFull);
    EXPECT_EQ(readBytes(store), before);

    // An entry that fits is stored, and the store still reads back.
    saveKeyFile(file, publicKeyText({"B", "b", person(1).entry.key}));
    importPublicKey(file, store);
    EXPECT_EQ(loadKeyStore(store).size(), 2u);
}

TEST_F(KeyStoreTest, AStoreThatIsNotAFileIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0);  // no writer: opening it could wait for ever
    // A pipe and a directory both fail with keyStoreNotAFile before any read is tried.
    EXPECT_EQ(userErrorOf([&] { loadKeyStore(store); }), texts::keyStoreNotAFile);
    EXPECT_EQ(userErrorOf([&] { importPublicKey(person(0).file, store); }),
              texts::keyStoreNotAFile);
    std::filesystem::remove(store);
    std::filesystem::create_directory(store);
    EXPECT_EQ(userErrorOf([&] { loadKeyStore(store); }), texts::keyStoreNotAFile);
}

TEST_F(KeyStoreTest, AStoreThatCannotBeReadSaysWhy) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    importPublicKey(person(0).file, store);
    ::chmod(store.c_str(), 0);
    try {
        loadKeyStore(store);
        FAIL() << "an unreadable store must fail";
    } catch (const std::system_error& error) {
        // An unreadable store surfaces as std::system_error with permission_denied, not as a
        // UserError, and its message names Keys.dat.
        EXPECT_EQ(error.code(), std::errc::permission_denied);
        EXPECT_NE(std::string(error.what()).find("Keys.dat"), std::string::npos);
    }
}

TEST_F(KeyStoreTest, KeysAreImportedFromPipesAndAMissingFileIsNamedSo) {
    const std::filesystem::path pipe = folder / "key.pkey";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The writer blocks opening the pipe until the import opens it for reading; imports take a
    // pipe, while the store refuses one.
    std::thread writer([&] { writeBytes(pipe, readBytes(person(2).file)); });
    EXPECT_EQ(importPublicKey(pipe, store), person(2).entry);
    writer.join();
    // A missing source file has its own message, publicKeyFileMissing.
    EXPECT_EQ(userErrorOf([&] { importPublicKey(folder / "missing.pkey", store); }),
              texts::publicKeyFileMissing);
}

}  // namespace
}  // namespace quillmark
