/*
 * Exercises key-pair creation from start to finish: validation of owner and password, salt
 * generation, the encoded secret file that holds the recipe the pair is rebuilt from, and the
 * public file. createKeyPair writes the files laid out by KeyFiles; loadKeyFile, parseRecipe and
 * splitKeyLines read them back. confirmPassword rebuilds the pass phrase from a password and the
 * stored recipe so deriveKeyPair can reproduce the public key. Further tests cover retries in
 * makeKeyPair, the policy for an existing pair, file modes, replacing the Personal Keys folder as
 * a whole and the locale-dependent creation stamp.
 */
#include "keys/key_pair.h"

#include <sys/stat.h>

#include <clocale>
#include <set>

#include <gtest/gtest.h>

#include "crypto/elliptic_curve.h"
#include "jpeg_fixtures.h"
#include "key_fixtures.h"
#include "keys/data_folder.h"
#include "keys/key_text.h"
#include "texts/key_messages.h"
#include "user_error.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

// Returns the permission bits including setuid, setgid and sticky (mask 07777), or 0 when stat
// fails, so a missing file never matches an expected mode such as 0600.
unsigned modeOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// Lists direct entries by file name only; a set makes comparisons independent of directory order,
// and a symlink is listed under its own name.
std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Gives an empty list when the file does not decode, so a line-count check fails instead of
// dereferencing an empty optional.
std::vector<std::string> decodedLines(const std::filesystem::path& file) {
    const auto plain = loadKeyFile(file);
    return plain ? splitKeyLines(*plain) : std::vector<std::string>{};
}

TEST(KeyPair, CreationChecksRunInOrder) {
    struct Case {
        std::string name, email, password;
        std::optional<BilingualText> expected;
    };
    // Rows are ordered by which check fires first: all-empty fails on the name, and an empty
    // e-mail with a one-character password reports the e-mail. Limits are 100 for the name, 100
    // for the e-mail including '@' and 80 for the password, each passing at the bound and failing
    // one past it; CR, LF and tab are refused, while a byte above 0x7F such as 0xE9 is accepted.
    const Case cases[] = {
        {"A", "@", "123456", std::nullopt},
        {"", "", "", texts::nameMissing},
        {"Ann", "", "1", texts::emailMissing},
        {"Ann", "someone.example", "1", texts::emailInvalid},
        {"Ann", "ann@example.org", "12345", texts::passwordTooShort},
        {std::string(100, 'n'), std::string(99, 'e') + "@", std::string(80, 'p'), std::nullopt},
        {std::string(101, 'n'), "a@b", "123456", texts::nameTooLong},
        {"Ann", std::string(100, 'e') + "@", "123456", texts::emailTooLong},
        {"Ann", "a@b", std::string(81, 'p'), texts::passwordTooLong},
        {"Ann\r\nBob", "a@b", "123456", texts::ownerHasControlCharacter},
        {"Ann", "a@b\t", "123456", texts::ownerHasControlCharacter},
        {"Ann\xE9", "a@b", "123456", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkNewKey(c.name, c.email, c.password), c.expected)
            << c.name << " / " << c.email;
    }
}

// The alphabet has 100 distinct characters and each draw takes 100 of them; keySaltOf turns text
// into a 40-digit upper-case hexadecimal digest, pinned here for "abc".
TEST(KeyPair, SaltIsTheDigestOfHundredCharactersOfTheAlphabet) {
    EXPECT_EQ(kSaltAlphabet.size(), 100u);
    EXPECT_EQ(std::set<char>(kSaltAlphabet.begin(), kSaltAlphabet.end()).size(), 100u);
    const std::string characters = randomSaltCharacters();
    ASSERT_EQ(characters.size(), 100u);
    EXPECT_EQ(characters.find_first_not_of(kSaltAlphabet), std::string::npos);
    EXPECT_NE(randomSaltCharacters(), characters);
    EXPECT_EQ(keySaltOf("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

TEST(KeyPair, CreatedFilesHoldTheRecipeAndThePublicKey) {
    ScratchDirectory folder;
    const KeyFiles files(folder.path() / "data");
    // The data folder does not exist yet, so Refuse has nothing to refuse and the call creates the
    // folders it writes into.
    const CreatedKeyPair created =
        createKeyPair(newKeyPair("A", "@", "123456"), files, ExistingKeyPair::Refuse);
    EXPECT_TRUE(created.backups.empty());

    for (const auto& file : {files.secretKey, files.publicKey}) {
        const std::string text = readBytes(file);
        // Both files are encoded key text: upper-case hexadecimal that begins with 262A.
        EXPECT_EQ(text.substr(0, 4), "262A") << file;
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos) << file;
    }
    const auto recipe = parseRecipe(*loadKeyFile(files.secretKey));
    ASSERT_TRUE(recipe.has_value());
    EXPECT_EQ(recipe->name, "A");
    EXPECT_EQ(recipe->email, "@");
    EXPECT_EQ(recipe->date, "13/12/2026");
    EXPECT_EQ(recipe->time, "04:21:45");
    // The salt kept in the recipe is the 40-digit digest form, not the 100 raw characters.
    EXPECT_EQ(recipe->salt.size(), 40u);
    EXPECT_EQ(recipe->salt.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // Re-encoding the parsed recipe with recipeText reproduces the decoded file exactly, so the
    // recipe holds nothing else.
    EXPECT_EQ(*loadKeyFile(files.secretKey), recipeText(*recipe));

    // The public file is name, e-mail and key joined by CR LF with no line end after the key;
    // splitKeyLines still yields three lines.
    EXPECT_EQ(*loadKeyFile(files.publicKey), "A\r\n@\r\n" + created.publicKey.key) << "no line end";
    EXPECT_EQ(decodedLines(files.publicKey).size(), 3u);
    EXPECT_TRUE(isValidPublicKey(created.publicKey.key));

    // The secret file is owner read/write only, the Personal Keys folder owner-only, and after a
    // first creation the folder holds just the two key files.
    EXPECT_EQ(modeOf(files.secretKey), 0600u);
    EXPECT_EQ(modeOf(files.personalKeys), 0700u);
    EXPECT_EQ(namesIn(files.personalKeys), (std::set<std::string>{"Key.pkey", "Key.skey"}));
}

TEST(KeyPair, ConfirmPasswordRebuildsThePassPhraseOfCreation) {
    ScratchDirectory folder;
    const KeyFiles files(folder.path());
    const PublicKeyEntry publicKey =
        createKeyPair(files, "Ann", "ann@example.org", "correct horse");
    const KeyRecipe recipe = *parseRecipe(*loadKeyFile(files.secretKey));

    const SecretText phrase = confirmPassword("correct horse", files);
    // The pass phrase is password, name, e-mail, date, time and salt concatenated in that order
    // with no separators.
    EXPECT_EQ(phrase.view(), "correct horseAnnann@example.org13/12/202604:21:45" + recipe.salt);
    EXPECT_EQ(deriveKeyPair(phrase.view()).publicKey, publicKey.key);

    // A wrong password is not rejected by confirmPassword itself; it only yields a phrase whose
    // derived public key differs.
    EXPECT_NE(deriveKeyPair(confirmPassword("wrong horse", files).view()).publicKey, publicKey.key);
}

TEST(KeyPair, SameOwnerAndPasswordGiveDifferentPairs) {
    // The salt comes from the system's generator, not from the clock: even within one second.
    ScratchDirectory first, second;
    const KeyFiles a(first.path()), b(second.path());
    EXPECT_NE(createKeyPair(a, "Ann", "a@b", "123456").key,
              createKeyPair(b, "Ann", "a@b", "123456").key);
    // The stored salts differ too, which is what separates the two keys for identical input.
    EXPECT_NE(parseRecipe(*loadKeyFile(a.secretKey))->salt,
              parseRecipe(*loadKeyFile(b.secretKey))->salt);
}

TEST(KeyPair, MissingOrDamagedSecretKeyFileIsAMissingKey) {
    ScratchDirectory folder;
    const KeyFiles files(folder.path());
    // Every state of the secret file below must surface as the same privateKeyMissing error from
    // confirmPassword.
    const auto expectMissing = [&](const char* what) {
        EXPECT_EQ(userErrorOf([&] { confirmPassword("123456", files); }), texts::privateKeyMissing)
            << what;
    };
    expectMissing("no Key.skey");
    createKeyPair(files, "Ann", "a@b", "123456");
    // Starts like key text but is too short to decode.
    writeBytes(files.secretKey, "262A0011");
    expectMissing("Key.skey that does not decode");
    // Encoded correctly but holding only name, e-mail and date, so no recipe can be parsed.
    saveKeyFile(files.secretKey, "Ann\r\na@b\r\n13/12/2026\r\n");
    expectMissing("Key.skey of three lines");
}

TEST(KeyPair, MakingThePairIsRetriedWithNewSaltsAndThenGivesUp) {
    int salts = 0;
    // Salts are counters 1, 2, 3 and so on, so the number of attempts and the winning salt can be
    // read off.
    const auto countedSalt = [&] { return std::to_string(++salts); };
    // Returns a default CurveKeyPair on every call, which makeKeyPair counts as a failed attempt.
    const auto failing = [](std::string_view) { return CurveKeyPair{}; };
    const NewKeyPair request = newKeyPair("Ann", "a@b", "123456");
    EXPECT_EQ(userErrorOf([&] { makeKeyPair(request, countedSalt, failing); }),
              texts::keyCreationFailed);
    // One fresh salt is drawn per attempt, kMakeKeyAttempts in all, before keyCreationFailed is
    // thrown.
    EXPECT_EQ(salts, kMakeKeyAttempts);

    salts = 0;
    int calls = 0;
    const auto failingTwice = [&](std::string_view passPhrase) {
        return ++calls <= 2 ? CurveKeyPair{} : deriveKeyPair(passPhrase);
    };
    // The first two derivations fail, so the third attempt, with salt "3", succeeds and its public
    // key matches a fresh derivation from the recipe's pass phrase.
    const MadeKeyPair made = makeKeyPair(request, countedSalt, failingTwice);
    EXPECT_EQ(made.recipe.salt, "3");
    EXPECT_EQ(made.publicKey.key,
              deriveKeyPair(passPhraseOf("123456", made.recipe).view()).publicKey);
}

TEST(KeyPair, AnExistingPairIsRefusedKeptOrReplaced) {
    ScratchDirectory folder;
    const KeyFiles files(folder.path());
    createKeyPair(files, "Old", "old@example.org", "123456");
    const std::string oldSecret = readBytes(files.secretKey);
    const std::string oldPublic = readBytes(files.publicKey);

    // Refuse throws keyPairExists and leaves the secret file unchanged byte for byte.
    EXPECT_EQ(userErrorOf([&] {
                  createKeyPair(newKeyPair("New", "n@e", "123456"), files, ExistingKeyPair::Refuse);
              }),
              texts::keyPairExists);
    EXPECT_EQ(readBytes(files.secretKey), oldSecret);

    // KeepAsBackup moves the old pair to Key.skey.bak and Key.pkey.bak, keeps the secret backup at
    // 0600 and reports both backups.
    const CreatedKeyPair kept = createKeyPair(newKeyPair("New", "new@example.org", "123456"), files,
                                              ExistingKeyPair::KeepAsBackup);
    ASSERT_EQ(kept.backups.size(), 2u);
    EXPECT_EQ(readBytes(files.personalKeys / "Key.skey.bak"), oldSecret);
    EXPECT_EQ(readBytes(files.personalKeys / "Key.pkey.bak"), oldPublic);
    EXPECT_EQ(modeOf(files.personalKeys / "Key.skey.bak"), 0600u);
    EXPECT_EQ(loadKeyFile(files.publicKey)->substr(0, 5), "New\r\n");

    // A second backup does not overwrite the first.
    const std::string secondSecret = readBytes(files.secretKey);
    createKeyPair(newKeyPair("Newer", "n@e", "123456"), files, ExistingKeyPair::KeepAsBackup);
    EXPECT_EQ(readBytes(files.personalKeys / "Key.skey.bak"), oldSecret);
    // The next free number is appended, giving .bak2 for the second generation.
    EXPECT_EQ(readBytes(files.personalKeys / "Key.skey.bak2"), secondSecret);

    // Replace adds no backup, so the earlier backups remain the only extra files.
    createKeyPair(newKeyPair("Newest", "n@e", "123456"), files, ExistingKeyPair::Replace);
    EXPECT_EQ(namesIn(files.personalKeys),
              (std::set<std::string>{"Key.pkey", "Key.skey", "Key.pkey.bak", "Key.skey.bak",
                                     "Key.pkey.bak2", "Key.skey.bak2"}));
}

TEST(KeyPair, SecretKeyFileIsOwnerOnlyEvenWhenTheOldOneWasNot) {
    ScratchDirectory folder;
    const KeyFiles files(folder.path());
    // The loosened 0644 mode of the old secret file must not pass to its replacement.
    createKeyPair(files, "Old", "o@e", "123456");
    ::chmod(files.secretKey.c_str(), 0644);
    createKeyPair(files, "New", "n@e", "123456");
    EXPECT_EQ(modeOf(files.secretKey), 0600u);
}

TEST(KeyPair, AFailedWriteLeavesTheOldPairWhole) {
    ScratchDirectory folder;
    const KeyFiles files(folder.path());
    createKeyPair(files, "Old", "o@e", "123456");
    const std::string oldSecret = readBytes(files.secretKey);
    const std::string oldPublic = readBytes(files.publicKey);
    // A named pipe in "Personal Keys" cannot be carried into the new folder.
    ASSERT_EQ(::mkfifo((files.personalKeys / "pipe").c_str(), 0600), 0);

    try {
        // Copying the other entries of Personal Keys fails on the pipe, so the call must throw
        // rather than reach FAIL.
        createKeyPair(newKeyPair("New", "n@e", "123456"), files, ExistingKeyPair::KeepAsBackup);
        FAIL() << "the write must fail";
    } catch (const UserError& error) {
        // With an old pair present the error is keyPairNotWritten, and its detail names the entry
        // that failed.
        EXPECT_EQ(error.text(), texts::keyPairNotWritten);
        EXPECT_NE(error.detail().find("pipe"), std::string::npos) << error.detail();
    }
    EXPECT_EQ(readBytes(files.secretKey), oldSecret);
    EXPECT_EQ(readBytes(files.publicKey), oldPublic);
    EXPECT_EQ(namesIn(files.personalKeys), (std::set<std::string>{"Key.pkey", "Key.skey", "pipe"}));
    // No temporary folder is left beside Personal Keys after the failure.
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"Personal Keys"}));

    // Without an old pair, nothing is left behind, and no former pair is said to be kept.
    std::filesystem::remove_all(files.personalKeys);
    // A regular file where the folder belongs makes creation fail with no pair to keep, which
    // reports keyPairNotCreated instead.
    writeBytes(files.personalKeys, "a file in the folder's place");
    EXPECT_EQ(userErrorOf([&] { createKeyPair(files, "New", "n@e", "123456"); }),
              texts::keyPairNotCreated);
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"Personal Keys"}));
}

TEST(KeyPair, TheNewFolderCarriesTheOtherFilesAndKeepsItsMode) {
    ScratchDirectory folder;
    const KeyFiles files(folder.path());
    createKeyPair(files, "Old", "o@e", "123456");
    // An extra file, a relative symlink and non-default modes must all survive the replacement of
    // the folder.
    writeBytes(files.personalKeys / "notes.txt", "mine");
    std::filesystem::create_symlink("Key.pkey", files.personalKeys / "current.pkey");
    ::chmod(files.personalKeys.c_str(), 0750);
    ::chmod(files.publicKey.c_str(), 0640);
    // A temporary of a writer killed before the folder was swapped in is not carried over.
    writeBytes(files.personalKeys / ".~Key.skey.previous.123", "stale");

    createKeyPair(newKeyPair("New", "n@e", "123456"), files, ExistingKeyPair::KeepAsBackup);
    // The stale temporary is gone, while the carried file, the symlink and the new backups are
    // present.
    EXPECT_EQ(namesIn(files.personalKeys),
              (std::set<std::string>{"Key.pkey", "Key.skey", "Key.pkey.bak", "Key.skey.bak",
                                     "notes.txt", "current.pkey"}));
    EXPECT_EQ(readBytes(files.personalKeys / "notes.txt"), "mine");
    EXPECT_EQ(std::filesystem::read_symlink(files.personalKeys / "current.pkey"), "Key.pkey");
    // The folder keeps 0750 and the public key 0640, while the secret key is forced to 0600.
    EXPECT_EQ(modeOf(files.personalKeys), 0750u);
    EXPECT_EQ(modeOf(files.publicKey), 0640u);
    EXPECT_EQ(modeOf(files.secretKey), 0600u);
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"Personal Keys"}));
}

TEST(KeyPair, ALinkedPersonalFolderStaysALink) {
    ScratchDirectory folder;
    const KeyFiles files(folder.path() / "data");
    std::filesystem::create_directories(folder.path() / "vault/keys");
    std::filesystem::create_directories(files.folder);
    // Personal Keys is a symlink into vault/keys; replacement must write through it and leave the
    // link in place.
    std::filesystem::create_directory_symlink(folder.path() / "vault/keys", files.personalKeys);
    createKeyPair(files, "Old", "o@e", "123456");
    createKeyPair(newKeyPair("New", "n@e", "123456"), files, ExistingKeyPair::KeepAsBackup);
    EXPECT_TRUE(std::filesystem::is_symlink(files.personalKeys));
    EXPECT_EQ(namesIn(folder.path() / "vault/keys"),
              (std::set<std::string>{"Key.pkey", "Key.skey", "Key.pkey.bak", "Key.skey.bak"}));
    // No temporary or backup folder is left in vault, the parent of the link's target.
    EXPECT_EQ(namesIn(folder.path() / "vault"), (std::set<std::string>{"keys"}));
}

TEST(KeyPair, CreationStampFollowsTheLocaleInWindows1252) {
    const std::time_t when = 1700000000;  // 2023-11-14 22:13:20 UTC
    const CreationStamp stamp = creationStamp(when);
    std::tm local{};
    ::localtime_r(&when, &local);
    char date[64], time[64];
    // The expected strings come from strftime %x and %X in the current locale, so the check holds
    // under whatever locale the test runs in.
    std::strftime(date, sizeof date, "%x", &local);
    std::strftime(time, sizeof time, "%X", &local);
    EXPECT_EQ(stamp.date, date);
    EXPECT_EQ(stamp.time, time);
    EXPECT_FALSE(stamp.date.empty());
    EXPECT_FALSE(stamp.time.empty());
}

}  // namespace
}  // namespace quillmark
