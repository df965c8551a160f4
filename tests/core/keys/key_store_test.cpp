#include "keys/key_store.h"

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
    PublicKeyEntry entry;
    std::filesystem::path file;  // the .pkey
};

class KeyStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        people_ = new ScratchDirectory("quillmark-people");
        const char* names[] = {"Ann", "Bob", "Cid", "Dee"};
        for (const char* name : names) {
            const KeyFiles files(people_->path() / name);
            Correspondent c;
            c.entry = createKeyPair(files, name, std::string(name) + "@example.org", "123456");
            c.file = people_->path() / (std::string(name) + ".pkey");
            std::filesystem::copy_file(files.publicKey, c.file);
            correspondents_.push_back(c);
        }
    }
    static void TearDownTestSuite() {
        correspondents_.clear();
        delete people_;
    }
    static const Correspondent& person(std::size_t i) { return correspondents_.at(i); }

    ScratchDirectory folder;
    std::filesystem::path store = folder / "Keys.dat";

private:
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
    const std::vector<PublicKeyEntry> expected = {
        {"Ann", "a@e", "KEY-A"}, {"Bob", " ", "KEY-B"}, {"Cid", "c@e", " "}};
    EXPECT_EQ(parseStoreText(text), expected);
    EXPECT_EQ(parseStoreText(""), std::vector<PublicKeyEntry>{});
}

TEST_F(KeyStoreTest, WritesTriplesWithALineEndAfterEveryLine) {
    EXPECT_EQ(storeText({{"Ann", "a@e", "KEY-A"}, {"Bob", "", "KEY-B"}}),
              "Ann\r\na@e\r\nKEY-A\r\nBob\r\n \r\nKEY-B\r\n");
    EXPECT_EQ(storeText({}), "");
}

TEST_F(KeyStoreTest, ImportAddsTheEntryOnceAndKeepsEveryEntry) {
    EXPECT_EQ(loadKeyStore(store), std::vector<PublicKeyEntry>{}) << "no store yet";
    EXPECT_EQ(importPublicKey(person(0).file, store), person(0).entry);
    EXPECT_EQ(*loadKeyFile(store), publicKeyText(person(0).entry) + "\r\n");

    const std::string before = readBytes(store);
    EXPECT_EQ(userErrorOf([&] { importPublicKey(person(0).file, store); }),
              texts::keyAlreadyEntered);
    EXPECT_EQ(readBytes(store), before);

    // No fixed number of rows: a store of many entries keeps them all.
    std::vector<PublicKeyEntry> many;
    for (int i = 0; i < 15; ++i)
        many.push_back({"P" + std::to_string(i), "p@e", person(i % 4).entry.key});
    saveKeyFile(store, storeText(many));
    importPublicKey(person(1).file, store);
    many.push_back(person(1).entry);
    EXPECT_EQ(loadKeyStore(store), many);
}

TEST_F(KeyStoreTest, DuplicateCheckTakesABlankAndAnEmptyFieldAlike) {
    // A store written from a list that held an empty e-mail as one blank.
    saveKeyFile(store, "Bob\r\n \r\n" + person(1).entry.key + "\r\n");
    const std::filesystem::path noEmail = folder / "bob.pkey";
    saveKeyFile(noEmail, "Bob\r\n\r\n" + person(1).entry.key);
    EXPECT_EQ(userErrorOf([&] { importPublicKey(noEmail, store); }), texts::keyAlreadyEntered);

    // A nameless key is stored under a blank name, so that it is kept.
    std::filesystem::remove(store);
    saveKeyFile(noEmail, "\r\n\r\n" + person(1).entry.key);
    EXPECT_EQ(importPublicKey(noEmail, store), (PublicKeyEntry{" ", " ", person(1).entry.key}));
    EXPECT_EQ(loadKeyStore(store).size(), 1u);
}

TEST_F(KeyStoreTest, ABadPublicKeyFileGetsItsOwnErrorAndStoresNothing) {
    importPublicKey(person(0).file, store);
    const std::string before = readBytes(store);
    const std::filesystem::path bad = folder / "bad.pkey";
    writeBytes(bad, "not a key file");
    EXPECT_EQ(userErrorOf([&] { importPublicKey(bad, store); }), texts::publicKeyFileUnreadable);
    saveKeyFile(bad, "Eve\r\ne@e\r\n0001");
    EXPECT_EQ(userErrorOf([&] { importPublicKey(bad, store); }), texts::publicKeyInvalid);
    EXPECT_EQ(readBytes(store), before);
}

TEST_F(KeyStoreTest, ADamagedStoreIsReportedAndNeverOverwritten) {
    writeBytes(store, "262A0BADC0FFEE");
    EXPECT_EQ(userErrorOf([&] { loadKeyStore(store); }), texts::keyStoreCorrupt);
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
    deletePublicKey(person(1).entry, store);
    EXPECT_EQ(loadKeyStore(store), (std::vector<PublicKeyEntry>{person(0).entry, person(2).entry}));

    EXPECT_EQ(userErrorOf([&] { deletePublicKey(person(1).entry, store); }), texts::keyNotInStore);
    deletePublicKey(person(0).entry, store);
    deletePublicKey(person(2).entry, store);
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
    EXPECT_EQ(loadKeyStore(store),
              (std::vector<PublicKeyEntry>{person(1).entry, person(2).entry, person(3).entry}));
}

}  // namespace
}  // namespace quillmark
