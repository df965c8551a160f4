// quillmark-cli's keys: two users with their own data folders, from key creation to a message
// hidden for one of them, and the store's commands around it.

#include <gtest/gtest.h>

#include "cli_outcome.h"
#include "jpeg_fixtures.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

const std::string kCli = quoted(QUILLMARK_CLI);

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
        const CommandResult result = runCommand(
            "cd " + quoted(dir.path()) +
            " && export LANG=C ALICE='alice pass' BOB='bob pass' QUILLMARK_DATA_DIR=" +
            quoted(dir / user) + " && ( " + kCli + " " + arguments + " ) 2>&1 </dev/null");
        return {result.exitCode, result.output};
    }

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
};

TEST_F(CliKeysTest, RoundTripBetweenTwoUsers) {
    createBoth();
    ASSERT_EQ(as("bob", "key export bob").exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "bob.pkey"));
    const Outcome imported = as("alice", "key import bob.pkey");
    EXPECT_EQ(imported.exitCode, 0);
    EXPECT_EQ(imported.output,
              "bob.pkey: The new public key is archived (Bob <bob@example.org>)\n");

    // Alice hides for Bob by name, e-mail address (any case) or number; no password is asked.
    for (const std::string recipient : {"Bob", "BOB@example.ORG", "1"}) {
        const Outcome hidden = as("alice", "hide picture.jpg -o for-bob.jpg --force --to " +
                                               recipient + " -m message.txt");
        ASSERT_EQ(hidden.exitCode, 0) << hidden.output;
        EXPECT_EQ(as("alice", "info for-bob.jpg")
                      .output.find("for-bob.jpg: a message hidden for a public key"),
                  0u);
        EXPECT_EQ(as("bob", "show for-bob.jpg --password-env BOB"),
                  (Outcome{0, "Rendez-vous à 8 h, œuvre n° 5 — €\nsecond line\n"}));
    }
    // The wrong password, the wrong user, no key pair at all.
    EXPECT_EQ(as("bob", "show for-bob.jpg --password-env ALICE"),
              (Outcome{4, "quillmark-cli: Bad password\n"}));
    EXPECT_EQ(as("alice", "show for-bob.jpg --password-env ALICE").exitCode, 4);
    const Outcome keyless = as("carol", "show for-bob.jpg --password-env BOB");
    EXPECT_EQ(keyless.exitCode, 5);
    EXPECT_NE(keyless.output.find("Your private key is abstent or corrupted"), std::string::npos);

    // A password-mode picture is still shown with its password, whoever asks.
    ASSERT_EQ(
        as("alice", "hide picture.jpg -o secret.jpg -m message.txt --password-env ALICE").exitCode,
        0);
    EXPECT_EQ(as("bob", "show secret.jpg --password-env ALICE").exitCode, 0);
    EXPECT_EQ(as("bob", "show secret.jpg --password-env BOB").exitCode, 4);
}

TEST_F(CliKeysTest, CreationRefusals) {
    struct Case {
        std::string arguments;
        int status;
        std::string expected;
    };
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
        const CommandResult result =
            runCommand("cd " + quoted(dir.path()) +
                       " && SHORT=five5 QUILLMARK_DATA_DIR=" + quoted(dir / "alice") + " LANG=C " +
                       kCli + " key create " + c.arguments + " 2>&1 </dev/null");
        EXPECT_EQ(result.exitCode, c.status) << c.arguments;
        EXPECT_NE(result.output.find(c.expected), std::string::npos) << c.arguments << "\n"
                                                                     << result.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "alice"));

    // Name "A" with e-mail "@" and a password of 6 characters is a key pair; a second needs
    // --force.
    ASSERT_EQ(as("alice", "key create --name A --email @ --password-env ALICE").exitCode, 0);
    const Outcome again = as("alice", "key create --name A --email @ --password-env ALICE");
    EXPECT_EQ(
        again,
        (Outcome{7, "quillmark-cli: You already have a key pair (add --force to replace it)\n"}));
    const Outcome forced =
        as("alice", "key create --name A --email @ --password-env ALICE --force");
    EXPECT_EQ(forced.exitCode, 0);
    EXPECT_NE(forced.output.find("Your former key pair is kept as"), std::string::npos)
        << forced.output;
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
    EXPECT_EQ(porcelain.output.find("1\tSam\tu1@example.org\t"), 0u) << porcelain.output;
    EXPECT_NE(porcelain.output.find("\n2\tSam\tu2@example.org\t"), std::string::npos);
    EXPECT_NE(porcelain.output.find("\n3\tZoé\tu3@example.org\t"), std::string::npos);
    const Outcome table = as("me", "--lang fr key list");
    EXPECT_EQ(table.output.find("N°  Nom  E-mail          Clef\n1   Sam  u1@example.org  "), 0u)
        << table.output;

    const Outcome ambiguous = as("me", "hide picture.jpg -o x.jpg --to sam -m message.txt");
    EXPECT_EQ(ambiguous.exitCode, 7);
    EXPECT_EQ(ambiguous.output,
              "quillmark-cli: sam names several public keys of your store; give the number of one "
              "of them:\n  1  Sam <u1@example.org>\n  2  Sam <u2@example.org>\n");
    EXPECT_EQ(as("me", "hide picture.jpg -o x.jpg --to 4 -m message.txt").exitCode, 7);
    EXPECT_EQ(
        as("me", "hide picture.jpg -o x.jpg --to 2 --password-env BOB -m message.txt").exitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.jpg"));

    // Deleting the middle entry keeps the others in order; without a terminal, --yes is needed.
    EXPECT_EQ(as("me", "key delete 2").exitCode, 2);
    EXPECT_EQ(as("me", "key delete u2@example.org --yes"),
              (Outcome{0, "Deleted: Sam <u2@example.org>\n"}));
    const Outcome left = as("me", "key list --porcelain");
    EXPECT_NE(left.output.find("1\tSam\tu1@example.org"), std::string::npos);
    EXPECT_NE(left.output.find("\n2\tZoé\tu3@example.org"), std::string::npos) << left.output;
    ASSERT_EQ(as("me", "hide picture.jpg -o for-zoe.jpg --to 2 -m message.txt").exitCode, 0);
    EXPECT_EQ(as("u3", "show for-zoe.jpg --password-env ALICE").exitCode, 0);

    EXPECT_EQ(as("me", "key delete 1 --yes").exitCode, 0);
    EXPECT_EQ(as("me", "key delete zoé --yes").exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "me/Keys.dat"));
    EXPECT_EQ(as("me", "key list"), (Outcome{0, "No public key in your store.\n"}));
}

}  // namespace
}  // namespace quillmark
