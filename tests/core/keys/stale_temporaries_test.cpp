/*
 * Tests for clearing the leftovers that interrupted writers leave beside the key data. The first
 * test plants leftovers and lookalikes, lets a store write trigger the cleanup, and checks that
 * only the leftovers are gone. The second calls removeStaleTemporaries directly after a pair
 * folder was moved aside, and checks that the folder is put back.
 */
#include "keys/stale_temporaries.h"

#include <set>

#include <gtest/gtest.h>

#include "jpeg_fixtures.h"
#include "key_fixtures.h"
#include "keys/data_folder.h"
#include "keys/key_store.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

// Only the folder's own entries are listed, not subfolders. A sorted set makes the comparison
// independent of directory order.
std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(StaleTemporaries, OnlyOurOwnPatternsGoWhenTheFolderIsNextWritten) {
    ScratchDirectory folder;
    const KeyFiles files(folder.path());
    const PublicKeyEntry own = createKeyPair(files, "Ann", "a@e", "123456");
    // What killed writers leave, beside files that merely look alike.
    writeBytes(files.folder / ".~Keys.dat.k3x9a0qz", "half a store");
    std::filesystem::create_directories(files.folder / ".~Personal Keys.m2n8b7c1");
    writeBytes(files.folder / ".~Personal Keys.m2n8b7c1/Key.skey", "half a pair");
    writeBytes(files.personalKeys / ".~Key.pkey.a1b2c3d4", "half a key");
    // This one keeps its ".pkey" in the name, and the expected set shows it is left alone.
    writeBytes(files.folder / ".~Keys.dat.pkey.a1b2c3d4", "an export's temporary");
    writeBytes(files.folder / "~Keys.dat.k3x9a0qz", "not ours");
    writeBytes(files.folder / "notes.txt", "the user's");

    // Writing the store is what triggers the cleanup here.
    addPublicKey(own, files.store);
    EXPECT_EQ(namesIn(files.folder),
              (std::set<std::string>{"Keys.dat", "Personal Keys", ".~Keys.dat.pkey.a1b2c3d4",
                                     "~Keys.dat.k3x9a0qz", "notes.txt"}));
    EXPECT_EQ(namesIn(files.personalKeys), (std::set<std::string>{"Key.pkey", "Key.skey"}));
}

TEST(StaleTemporaries, AFolderMovedAsideIsPutBackWhenThePairIsMissing) {
    ScratchDirectory folder;
    const KeyFiles files(folder.path());
    createKeyPair(files, "Ann", "a@e", "123456");
    const std::string secret = readBytes(files.secretKey);
    // A writer killed between its two renames, where the file system has no exchange.
    std::filesystem::rename(files.personalKeys, files.folder / ".~Personal Keys.old.q1w2e3r4");
    std::filesystem::create_directories(files.folder / ".~Personal Keys.t5y6u7i8");

    removeStaleTemporaries(files);
    // The moved folder is back under its own name, and the other temporary is gone.
    EXPECT_EQ(namesIn(files.folder), (std::set<std::string>{"Personal Keys"}));
    // The restored pair is the same one, byte for byte.
    EXPECT_EQ(readBytes(files.secretKey), secret);
}

}  // namespace
}  // namespace quillmark
