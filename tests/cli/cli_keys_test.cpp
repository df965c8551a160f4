// quillmark-cli's keys: two users with their own data folders, from key creation to a message
// hidden for one of them, and the store's commands around it.

#include <sys/stat.h>

#include <set>

#include <gtest/gtest.h>

#include "cli_outcome.h"
#include "crypto/elliptic_curve.h"
#include "jpeg_fixtures.h"
#include "keys/data_folder.h"
#include "keys/key_pair.h"
#include "keys/key_store.h"
#include "keys/key_text.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

const std::string kCli = quoted(QUILLMARK_CLI);

// Each user is a data folder of that name inside the scratch folder, selected through
// QUILLMARK_DATA_DIR. The message has accented letters, a dash, a euro sign and two lines, so
// non-ASCII text must survive the round trip.
class CliKeysTest : public ::testing::Test {
protected:
    ScratchDirectory dir{"clikeys"};

    void SetUp() override {
        makeJpeg(dir / "picture.jpg", JpegKind::Baseline);
        writeBytes(dir / "message.txt", "Rendez-vous à 8 h, œuvre n° 5 — €\nsecond line");
    }

    // The CLI as user (a data folder of that name) in the scratch folder; passwords in ALICE and
    // BOB.
    Outcome as(const std::string& user, const std::string& arguments) {
        return shell(user, kCli + " " + arguments);
    }
    // A shell command line in the same setting.
    Outcome shell(const std::string& user, const std::string& commands) {
        // Both passwords are exported for every command, so any user can try either one. LANG=C
        // fixes English messages, standard error is merged into the output, and /dev/null on input
        // means nothing can be asked.
        const CommandResult result =
            runCommand("cd " + quoted(dir.path()) +
                       " && export LANG=C ALICE='alice pass' BOB='bob pass' QUILLMARK_DATA_DIR=" +
                       quoted(dir / user) + " && ( " + commands + " ) 2>&1 </dev/null");
        return {result.exitCode, result.output};
    }

    // An ASSERT here ends only this helper. The calling test records the fatal failure and
    // continues.
    void createBoth() {
        ASSERT_EQ(
            as("alice",
               "key create --name 'Alice Dupré' --email alice@example.org --password-env ALICE")
                .exitCode,
            0);
        ASSERT_EQ(
            as("bob", "key create --name Bob --email bob@example.org --password-env BOB").exitCode,
            0);
    }

    // Bob's public key, for entries made by hand.
    std::string bobsKey() {
        createBoth();
        // The third line of the personal public key file is the key text; the first is the owner's
        // name, as ConcurrentCreationsKeepEveryPairWhole checks.
        return splitKeyLines(*loadKeyFile(dir / "bob/Personal Keys/Key.pkey")).at(2);
    }
};

TEST_F(CliKeysTest, RoundTripBetweenTwoUsers) {
    createBoth();
    // A bare name makes export write bob.pkey into the working folder.
    ASSERT_EQ(as("bob", "key export bob").exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "bob.pkey"));
    const Outcome imported = as("alice", "key import bob.pkey");
    EXPECT_EQ(imported.exitCode, 0);
    EXPECT_EQ(imported.output,
              "bob.pkey: The new public key is archived (Bob <bob@example.org>)\n");

    // Alice hides for Bob by name, e-mail address (any case) or number; no password is asked.
    for (const std::string recipient : {"Bob", "BOB@example.ORG", "1"}) {
        // --force is needed because for-bob.jpg exists after the first round.
        const Outcome hidden = as("alice", "hide picture.jpg -o for-bob.jpg --force --to " +
                                               recipient + " -m message.txt");
        ASSERT_EQ(hidden.exitCode, 0) << hidden.output;
        // Comparing find with 0 checks that the report begins with this text.
        EXPECT_EQ(as("alice", "info for-bob.jpg")
                      .output.find("for-bob.jpg: a message hidden for a public key"),
                  0u);
        EXPECT_EQ(as("bob", "show for-bob.jpg --password-env BOB"),
                  (Outcome{0, "Rendez-vous à 8 h, œuvre n° 5 — €\nsecond line\n"}));
    }
    // The wrong password, the wrong user, no key pair at all.
    EXPECT_EQ(as("bob", "show for-bob.jpg --password-env ALICE"),
              (Outcome{4, "quillmark-cli: Bad password\n"}));
    // The sender's own key pair cannot open a message hidden for another key, so this fails with
    // status 4 like a wrong password.
    EXPECT_EQ(as("alice", "show for-bob.jpg --password-env ALICE").exitCode, 4);
    // carol's data folder was never created, so this user has no key pair and gets status 5.
    const Outcome keyless = as("carol", "show for-bob.jpg --password-env BOB");
    EXPECT_EQ(keyless.exitCode, 5);
    EXPECT_NE(keyless.output.find("Your private key is abstent or corrupted"), std::string::npos);

    // A password-mode picture is still shown with its password, whoever asks.
    ASSERT_EQ(
        as("alice", "hide picture.jpg -o secret.jpg -m message.txt --password-env ALICE").exitCode,
        0);
    // A password-hidden picture depends only on its password, not on which user's key pair is
    // present.
    EXPECT_EQ(as("bob", "show secret.jpg --password-env ALICE").exitCode, 0);
    EXPECT_EQ(as("bob", "show secret.jpg --password-env BOB").exitCode, 4);
}

TEST_F(CliKeysTest, CreationRefusals) {
    struct Case {
        std::string arguments;
        int status;
        std::string expected;
    };
    // Each case is refused before anything is written. The last has no password source, and with
    // /dev/null on input there is no terminal to ask on, hence status 2.
    const Case cases[] = {
        {"--name '' --email a@b", 7, "You must enter a name"},
        {"--name A --email someone.example", 7, "Your e-mail adress is not valid"},
        {"--name 'Zhang 张' --email z@example.org", 7,
         "Your name holds a character that Windows-1252 cannot store: "
         "U+5F20 '张' at line 1, column 7"},
        {"--name A --email '@' --password-env SHORT", 7, "Your password must be over 6 characters"},
        {"--name A --email '@'", 2, "no terminal to ask the password on"},
    };
    for (const Case& c : cases) {
        // Run outside as(), so ALICE is unset and only SHORT, holding five characters, is
        // available.
        const CommandResult result =
            runCommand("cd " + quoted(dir.path()) +
                       " && SHORT=five5 QUILLMARK_DATA_DIR=" + quoted(dir / "alice") + " LANG=C " +
                       kCli + " key create " + c.arguments + " 2>&1 </dev/null");
        EXPECT_EQ(result.exitCode, c.status) << c.arguments;
        EXPECT_NE(result.output.find(c.expected), std::string::npos) << c.arguments << "\n"
                                                                     << result.output;
    }
    // No refusal left even the data folder behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "alice"));

    // Name "A" with e-mail "@" and a password of 6 characters is a key pair; a second needs
    // --force.
    ASSERT_EQ(as("alice", "key create --name A --email @ --password-env ALICE").exitCode, 0);
    // A second creation is refused with status 7 and leaves the first pair in place.
    const Outcome again = as("alice", "key create --name A --email @ --password-env ALICE");
    EXPECT_EQ(
        again,
        (Outcome{7, "quillmark-cli: You already have a key pair (add --force to replace it)\n"}));
    const Outcome forced =
        as("alice", "key create --name A --email @ --password-env ALICE --force");
    EXPECT_EQ(forced.exitCode, 0);
    EXPECT_NE(forced.output.find("Your former key pair is kept as"), std::string::npos)
        << forced.output;
    // The replaced pair is kept as Key.skey.bak beside the new one.
    EXPECT_TRUE(std::filesystem::exists(dir / "alice/Personal Keys/Key.skey.bak"));
}

TEST_F(CliKeysTest, StoreListImportAndDelete) {
    // Three correspondents, two of them named alike.
    for (const auto& [user, name] : {std::pair{"u1", "Sam"}, {"u2", "Sam"}, {"u3", "Zoé"}}) {
        ASSERT_EQ(as(user, std::string("key create --name ") + name + " --email " + user +
                               "@example.org --password-env ALICE")
                      .exitCode,
                  0);
        ASSERT_EQ(as(user, std::string("key export ") + user).exitCode, 0);
    }
    // Every file is tried in order. u1, u2 and u3 are added, missing.pkey cannot be read, and the
    // repeated u1.pkey is reported as already entered. The status is that of the first failure.
    const Outcome imported = as("me", "key import u1.pkey u2.pkey missing.pkey u3.pkey u1.pkey");
    EXPECT_EQ(imported.exitCode, 5);  // the first failure: a file that cannot be read
    EXPECT_NE(imported.output.find("u1.pkey: This public key is already entered"),
              std::string::npos)
        << imported.output;
    EXPECT_NE(
        imported.output.find("u3.pkey: The new public key is archived (Zoé <u3@example.org>)"),
        std::string::npos);

    const Outcome porcelain = as("me", "key list --porcelain");
    EXPECT_EQ(porcelain.exitCode, 0);
    // Porcelain lines are tab-separated number, name, e-mail and key, numbered from 1 in import
    // order.
    EXPECT_EQ(porcelain.output.find("1\tSam\tu1@example.org\t"), 0u) << porcelain.output;
    EXPECT_NE(porcelain.output.find("\n2\tSam\tu2@example.org\t"), std::string::npos);
    EXPECT_NE(porcelain.output.find("\n3\tZoé\tu3@example.org\t"), std::string::npos);
    // The table's header words follow --lang, and columns are padded to their widest cell.
    const Outcome table = as("me", "--lang fr key list");
    EXPECT_EQ(table.output.find("N°  Nom  E-mail          Clef\n1   Sam  u1@example.org  "), 0u)
        << table.output;

    // A name matching several entries is refused with status 7, and the refusal lists the entries
    // by number.
    const Outcome ambiguous = as("me", "hide picture.jpg -o x.jpg --to sam -m message.txt");
    EXPECT_EQ(ambiguous.exitCode, 7);
    EXPECT_EQ(ambiguous.output,
              "quillmark-cli: sam names several public keys of your store; give the number of one "
              "of them:\n  1  Sam <u1@example.org>\n  2  Sam <u2@example.org>\n");
    // There is no entry numbered 4 among three.
    EXPECT_EQ(as("me", "hide picture.jpg -o x.jpg --to 4 -m message.txt").exitCode, 7);
    // --to together with a password source is a usage error, status 2.
    EXPECT_EQ(
        as("me", "hide picture.jpg -o x.jpg --to 2 --password-env BOB -m message.txt").exitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.jpg"));

    // Deleting the middle entry keeps the others in order; without a terminal, --yes is needed.
    EXPECT_EQ(as("me", "key delete 2").exitCode, 2);
    EXPECT_EQ(as("me", "key delete u2@example.org --yes"),
              (Outcome{0, "Deleted: Sam <u2@example.org>\n"}));
    const Outcome left = as("me", "key list --porcelain");
    EXPECT_NE(left.output.find("1\tSam\tu1@example.org"), std::string::npos);
    // Deleting entry 2 renumbers the store: the former third entry becomes 2.
    EXPECT_NE(left.output.find("\n2\tZoé\tu3@example.org"), std::string::npos) << left.output;
    // --to 2 now selects u3's key, so u3 can show the message.
    ASSERT_EQ(as("me", "hide picture.jpg -o for-zoe.jpg --to 2 -m message.txt").exitCode, 0);
    EXPECT_EQ(as("u3", "show for-zoe.jpg --password-env ALICE").exitCode, 0);

    EXPECT_EQ(as("me", "key delete 1 --yes").exitCode, 0);
    // The lower-case zoé matches the stored Zoé.
    EXPECT_EQ(as("me", "key delete zoé --yes").exitCode, 0);
    // Deleting the last entry removes the store file itself.
    EXPECT_FALSE(std::filesystem::exists(dir / "me/Keys.dat"));
    EXPECT_EQ(as("me", "key list"), (Outcome{0, "No public key in your store.\n"}));
}

TEST_F(CliKeysTest, OwnersFromFilesArePrintedEscaped) {
    const std::string key = bobsKey();
    // A store written before import refused such owners.
    std::filesystem::create_directories(dir / "me");
    // The store is written directly, with owners containing an escape sequence, a bell, a
    // backspace and tabs, which import would refuse.
    saveKeyFile(dir / "me/Keys.dat", storeText({{"Mallory\x1B]0;owned\x07\bBob", "m@e\tx", key},
                                                {"Tab\tName", "t@e", key}}));

    // Porcelain output escapes control bytes as \xHH and a tab as \t, so its own tab separators
    // stay unambiguous.
    EXPECT_EQ(as("me", "key list --porcelain"),
              (Outcome{0, "1\tMallory\\x1B]0;owned\\x07\\x08Bob\tm@e\\tx\t" + key +
                              "\n2\tTab\\tName\tt@e\t" + key + "\n"}));
    const Outcome table = as("me", "key list");
    EXPECT_EQ(table.exitCode, 0);
    // The table contains none of these raw bytes.
    EXPECT_EQ(table.output.find_first_of("\x1B\x07\b\t"), std::string::npos) << table.output;
    const Outcome unknown = as("me", "hide picture.jpg -o x.jpg --to mallory -m message.txt");
    EXPECT_EQ(unknown.exitCode, 7);
    // The candidate list of a refused selection escapes owners the same way.
    EXPECT_NE(unknown.output.find("\n  1  Mallory\\x1B]0;owned\\x07\\x08Bob <m@e\\tx>\n"),
              std::string::npos)
        << unknown.output;
    EXPECT_EQ(as("me", "key delete 1 --yes"),
              (Outcome{0, "Deleted: Mallory\\x1B]0;owned\\x07\\x08Bob <m@e\\tx>\n"}));

    // Import refuses them, and a file's own name is escaped too.
    saveKeyFile(dir / "evil\x1B[2J.pkey", publicKeyText({"Evil\x1B[2J", "e@e", key}));
    // The file name in the refusal is escaped too, and import ends with status 7.
    EXPECT_EQ(as("me", "key import evil*.pkey"),
              (Outcome{7,
                       "quillmark-cli: evil\\x1B[2J.pkey: The name or e-mail adress in this public "
                       "key file holds a line break or a control character\n"}));
}

TEST_F(CliKeysTest, LongOwnersAreRefusedAndNeverBlowUpTheList) {
    const std::string key = bobsKey();
    // Files of a few kB whose names expand to 9 MB.
    saveKeyFile(dir / "long1.pkey", publicKeyText({std::string(9'000'000, 'N'), "n@e", key}));
    saveKeyFile(dir / "long2.pkey", publicKeyText({std::string(9'000'000, 'M'), "m@e", key}));
    // Each file is refused on its own line, and nothing is stored.
    const Outcome imported = as("me", "key import long1.pkey long2.pkey");
    EXPECT_EQ(imported,
              (Outcome{7,
                       "quillmark-cli: long1.pkey: The name in this public key file has more than "
                       "100 characters\n"
                       "quillmark-cli: long2.pkey: The name in this public key file has more than "
                       "100 characters\n"}));
    EXPECT_EQ(as("me", "key list"), (Outcome{0, "No public key in your store.\n"}));

    // A long name stored earlier is printed whole, but pads no other row.
    std::filesystem::create_directories(dir / "me");
    // A 2 000-character name is written directly into the store, past the 100-character limit that
    // import keeps.
    saveKeyFile(dir / "me/Keys.dat",
                storeText({{std::string(2000, 'W'), "w@e", key}, {"Short", "s@e", key}}));
    const Outcome table = as("me", "key list");
    EXPECT_EQ(table.exitCode, 0);
    // The bound is the long name once plus three rows, each of at most 40 name columns, 2 spaces,
    // the key and 8 more. The long name therefore cannot widen every row.
    EXPECT_LT(table.output.size(), 2000u + 3 * (40 + 2 + key.size() + 8)) << table.output.size();
    // "Short" plus 35 spaces is 40 columns, so the name column is capped at 40 rather than
    // stretched to 2 000.
    EXPECT_NE(table.output.find("\n2  Short" + std::string(35, ' ') + "  s@e  "), std::string::npos)
        << table.output.substr(table.output.size() - 200);
}

TEST_F(CliKeysTest, ImportReadsPipesAndStandardInputAndSaysWhatFailed) {
    createBoth();
    ASSERT_EQ(as("bob", "key export bob").exitCode, 0);
    // "-" reads standard input, and the report names it "standard input".
    EXPECT_EQ(
        as("me", "key import - < bob.pkey"),
        (Outcome{0, "standard input: The new public key is archived (Bob <bob@example.org>)\n"}));
    // The store is removed between imports so that each one adds the key afresh instead of finding
    // it already entered.
    std::filesystem::remove(dir / "me/Keys.dat");
    EXPECT_EQ(shell("me", "cat bob.pkey | " + kCli + " key import /dev/stdin").exitCode, 0);
    std::filesystem::remove(dir / "me/Keys.dat");
    // A FIFO fed by a background cat, which import must read as a stream.
    ASSERT_EQ(::mkfifo((dir / "pipe.pkey").c_str(), 0600), 0);
    EXPECT_EQ(shell("me", "(cat bob.pkey > pipe.pkey &); " + kCli + " key import pipe.pkey"),
              (Outcome{0, "pipe.pkey: The new public key is archived (Bob <bob@example.org>)\n"}));

    writeBytes(dir / "damaged.pkey", "262A0BADC0FFEE");
    // Both failures are reported. The damaged file comes first, so its status 7 is the result,
    // while a missing file alone gives 5.
    EXPECT_EQ(as("me", "key import damaged.pkey missing.pkey"),
              (Outcome{7,
                       "quillmark-cli: damaged.pkey: This file is not a public key file, or it is "
                       "damaged\n"
                       "quillmark-cli: missing.pkey: This file does not exist\n"}));
    EXPECT_EQ(as("me", "key import missing.pkey").exitCode, 5);

    // A store that is a named pipe is refused at once, by every command that reads it.
    std::filesystem::remove(dir / "me/Keys.dat");
    // Opening a FIFO for reading blocks until a writer appears. Every command that uses the store
    // must therefore refuse it at once with status 5.
    ASSERT_EQ(::mkfifo((dir / "me/Keys.dat").c_str(), 0600), 0);
    for (const std::string command : {"key list", "key import bob.pkey", "key delete 1 --yes",
                                      "hide picture.jpg -o x.jpg --to Bob -m message.txt"}) {
        const Outcome refused = as("me", command);
        EXPECT_EQ(refused.exitCode, 5) << command;
        EXPECT_NE(refused.output.find("The public key store is not a regular file"),
                  std::string::npos)
            << command << ": " << refused.output;
    }
}

TEST_F(CliKeysTest, ExportIntoAFolderOrToStandardOutput) {
    createBoth();
    std::filesystem::create_directory(dir / "out");
    // The trailing slash means a folder, and the file is named after the key's owner.
    EXPECT_EQ(as("bob", "key export out/"),
              (Outcome{0, "Your public key was exported: out/Bob.pkey\n"}));
    EXPECT_EQ(readBytes(dir / "out/Bob.pkey"), readBytes(dir / "bob/Personal Keys/Key.pkey"));
    // A second export into the same folder is refused with status 7 unless --force is given.
    EXPECT_EQ(as("bob", "key export out/"),
              (Outcome{7,
                       "quillmark-cli: out/Bob.pkey: This file already exists (add --force to "
                       "replace it)\n"}));
    // Without the slash the name is a file's, as it always was.
    EXPECT_EQ(as("bob", "key export out"),
              (Outcome{0, "Your public key was exported: out.pkey\n"}));
    // "-" writes the key to standard output and prints no report.
    EXPECT_EQ(as("bob", "key export - > copy"), (Outcome{0, ""}));
    EXPECT_EQ(readBytes(dir / "copy"), readBytes(dir / "bob/Personal Keys/Key.pkey"));
    // carol has no key pair, so there is nothing to export and the status is 5.
    EXPECT_EQ(as("carol", "key export -"),
              (Outcome{5, "quillmark-cli: You have no key created\n"}));
}

TEST_F(CliKeysTest, UnknownRecipientsListOnlyCloseEntries) {
    const std::string key = bobsKey();
    std::vector<PublicKeyEntry> many;
    for (int i = 0; i < 20; ++i) {
        // Twenty entries, Person00 to Person19, numbered 1 to 20, so Person07 is number 8.
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        many.push_back({"Person" + number, "p" + number + "@e", key});
    }
    std::filesystem::create_directories(dir / "me");
    saveKeyFile(dir / "me/Keys.dat", storeText(many));
    const auto candidates = [&](const std::string& selection) {
        const Outcome refused =
            as("me", "hide picture.jpg -o x.jpg --to " + selection + " -m message.txt");
        EXPECT_EQ(refused.exitCode, 7) << selection;
        return refused.output;
    };
    // One letter off Person07: the closest entry is listed right after "the closest:".
    const std::string near = candidates("Persin07");
    EXPECT_EQ(near.find("the closest:\n  8  Person07 <p07@e>\n"), near.find("the closest:"))
        << near;
    // One line of refusal plus five candidates. At most five are listed, even when, as with
    // "person", all twenty are near.
    EXPECT_EQ(std::count(near.begin(), near.end(), '\n'), 1 + 5) << near;
    const std::string listed = candidates("person");
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 1 + 5) << listed;
    // With nothing close, only the refusal is printed.
    EXPECT_EQ(candidates("zzz"),
              "quillmark-cli: no public key of your store has the name, e-mail "
              "address or number zzz (key list shows them all)\n");
}

TEST_F(CliKeysTest, CreationSaysWhatWentWrong) {
    // The name ends in a byte that is refused as not valid UTF-8, with status 7, before anything
    // is written.
    EXPECT_EQ(as("alice", "key create --name \"$(printf 'Ren\\351')\" --email r@e"),
              (Outcome{7, "quillmark-cli: Your name is not valid UTF-8: byte 3\n"}));
    // A first pair that cannot be written leaves no former pair to speak of.
    std::filesystem::create_directories(dir / "alice");
    // A regular file stands where the Personal Keys folder must go, so writing the pair fails with
    // status 5.
    writeBytes(dir / "alice/Personal Keys", "in the way");
    const Outcome failed = as("alice", "key create --name A --email a@e --password-env ALICE");
    EXPECT_EQ(failed.exitCode, 5);
    EXPECT_EQ(failed.output.find("quillmark-cli: The key pair could not be written: "), 0u)
        << failed.output;
    // The system's reason is worded in the user's language too.
    const Outcome french =
        as("alice", "--lang fr key create --name A --email a@e --password-env ALICE");
    EXPECT_EQ(french.exitCode, 5);
    EXPECT_EQ(french.output,
              "quillmark-cli: La paire de clefs n'a pas pu être écrite: impossible de remplacer " +
                  (dir / "alice/Personal Keys").string() +
                  " : une partie du chemin n'est pas un dossier\n");
}

// Parallel creations each keep the pair they replace, whole.
TEST_F(CliKeysTest, ConcurrentCreationsKeepEveryPairWhole) {
    // P0 exists first, so every parallel --force run has a pair to replace.
    ASSERT_EQ(as("alice", "key create --name P0 --email p0@e --password-env ALICE").exitCode, 0);
    constexpr int kRuns = 6;
    std::string script;
    for (int i = 1; i <= kRuns; ++i) {
        const std::string n = std::to_string(i);
        // Each background run writes its status to its own file, and the final wait collects them
        // all.
        script += "{ " + kCli + " key create --name P" + n + " --email p" + n +
                  "@e --password-env ALICE --force >/dev/null; echo $? > status" + n + "; } & ";
    }
    const CommandResult run =
        runCommand("cd " + quoted(dir.path()) +
                   " && export ALICE='alice pass' QUILLMARK_DATA_DIR=" + quoted(dir / "alice") +
                   "; " + script + " wait");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (int i = 1; i <= kRuns; ++i)
        EXPECT_EQ(readBytes(dir / ("status" + std::to_string(i))), "0\n") << i;

    const KeyFiles files(dir / "alice");
    std::set<std::string> owners;
    // The current pair plus the backups .bak and .bak2 to .bak6 must be seven whole pairs.
    for (int backup = 0; backup <= kRuns; ++backup) {
        const std::string suffix = backup == 0   ? ""
                                   : backup == 1 ? ".bak"
                                                 : ".bak" + std::to_string(backup);
        // Each secret recipe must match its public file. The names must agree, and the key derived
        // from the password and recipe must equal the stored one, so no pair mixes halves of two
        // creations.
        const auto recipe = parseRecipe(*loadKeyFile(files.personalKeys / ("Key.skey" + suffix)));
        const auto lines = splitKeyLines(*loadKeyFile(files.personalKeys / ("Key.pkey" + suffix)));
        ASSERT_TRUE(recipe.has_value()) << suffix;
        ASSERT_EQ(lines.size(), 3u) << suffix;
        EXPECT_EQ(recipe->name, lines[0]) << suffix;
        EXPECT_EQ(deriveKeyPair(passPhraseOf("alice pass", *recipe).view()).publicKey, lines[2])
            << suffix;
        owners.insert(recipe->name);
    }
    // Seven distinct names: no creation was lost or kept twice.
    EXPECT_EQ(owners.size(), static_cast<std::size_t>(kRuns + 1));
    // Exactly fourteen files, two per pair, with nothing else beside them.
    EXPECT_EQ(fileCount(files.personalKeys), static_cast<std::size_t>(2 * (kRuns + 1)));
    // The data folder itself holds a single entry.
    EXPECT_EQ(fileCount(files.folder), 1u);
}

}  // namespace
}  // namespace quillmark
