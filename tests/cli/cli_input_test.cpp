// What quillmark-cli accepts as a message, a password and a picture before it writes anything:
// each refusal has its exit status, its clear words, and leaves the folder as it was.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "cli_outcome.h"
#include "jpeg_fixtures.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;
using namespace std::string_literals;

// Quoted once here, because every use places it in a shell command line.
const std::string kCli = quoted(QUILLMARK_CLI);

// Before each test the scratch folder holds only picture.jpg. Tests add message.txt, so a refused
// hide must leave exactly two files.
class CliInputTest : public ::testing::Test {
protected:
    ScratchDirectory dir{"cliinput"};
    std::filesystem::path picture = dir / "picture.jpg";

    void SetUp() override { makeJpeg(picture, JpegKind::Baseline); }

    // Runs the CLI with a shell tail; standard output is dropped, standard error kept.
    Outcome cli(const std::string& arguments, const std::string& environment = "PW=secret1") {
        // environment replaces PW=secret1 when given, and an empty string leaves no password
        // variable set. 2>&1 >/dev/null first points standard error at the captured output and
        // only then drops standard output, so the outcome holds error text only. /dev/null on
        // input means nothing can be asked.
        const CommandResult result =
            runCommand("cd " + quoted(dir.path()) + " && env LANG=C " + environment + " " + kCli +
                       " " + arguments + " 2>&1 >/dev/null </dev/null");
        return {result.exitCode, result.output};
    }

    // Counts every entry of the scratch folder, including hidden temporaries and subfolders,
    // without descending into them.
    std::size_t fileCount() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(dir.path()), {}));
    }
};

TEST_F(CliInputTest, MessagesRefusedWithTheirReason) {
    // 29 999 characters sit just under the 30 000 limit, so one or two more characters push the
    // message over it.
    const std::string line(29999, 'a');
    struct Case {
        std::string bytes;
        std::string expected;
    };
    // The counts in the expected text are worked out this way: 29 999 + 2 letters = 30 001, and 29
    // 999 + a break counted as 2 + 1 letter = 30 002. NUL positions count from 1: "before" has six
    // bytes, so its NUL is byte 7. An input far past the limit is reported against a byte bound
    // rather than counted exactly.
    const Case cases[] = {
        {"before\0after"s, "NUL character (byte 7)"},
        {"H\0e\0l\0l\0o\0"s, "NUL character (byte 2)"},  // UTF-16 without a byte-order mark
        {"\xFF\xFEH\0i\0"s, "UTF-16"},
        {"\xFE\xFF\0H\0i"s, "UTF-16"},
        {"\xFF\xFE\0\0H\0\0\0"s, "UTF-32"},
        {"\0\0\xFE\xFF\0\0\0H"s, "UTF-32"},
        {"fine\nbut \xE4\xB8\xAD is not", "U+4E2D '\xE4\xB8\xAD' at line 2, column 5"},
        {"\xC3", "not valid UTF-8"},
        {line + "ab",
         "Your message is too long: 30 000 characters at most, a line break counting as two "
         "(this one: 30,001)"},
        {line + "\nb", "(this one: 30,002)"},
        {std::string(200000, 'x'), "(this one: more than 90,005 bytes)"},
    };
    const std::string original = readBytes(picture);
    for (const Case& c : cases) {
        writeBytes(dir / "message.txt", c.bytes);
        const Outcome outcome = cli("hide picture.jpg -m message.txt --password-env PW");
        // Every refusal in the table shares status 7 and differs only in its words.
        EXPECT_EQ(outcome.exitCode, 7) << c.expected;
        EXPECT_NE(outcome.output.find(c.expected), std::string::npos) << outcome.output;
    }
    // After all the refusals, the picture is unchanged and only picture.jpg and message.txt exist.
    EXPECT_EQ(readBytes(picture), original);
    EXPECT_EQ(fileCount(), 2u);
}

TEST_F(CliInputTest, MessagesAcceptedAtTheirLimits) {
    // Both long cases reach exactly 30 000. The first is 29 997 + a break counted as 2 + 1 letter.
    // The second is 29 997 + 3 letters, once the final CR LF is dropped.
    const std::string line(29997, 'a');
    struct Case {
        std::string bytes;
        std::string shown;
    };
    // A leading byte-order mark is stripped. The shown text ends with one newline: "b" gets one
    // added, and the dropped CR LF is shown as one.
    const Case cases[] = {
        {"\xEF\xBB\xBFwith a byte-order mark\n", "with a byte-order mark\n"},
        {line + "\nb", line + "\nb\n"},      // 30 000 stored: the break counts 2
        {line + "abc\r\n", line + "abc\n"},  // one final CR LF dropped
    };
    for (const Case& c : cases) {
        writeBytes(dir / "message.txt", c.bytes);
        // --force is needed because out.jpg from the previous case already exists and already
        // carries a message.
        ASSERT_EQ(
            cli("hide picture.jpg -o out.jpg --force -m message.txt --password-env PW").exitCode,
            0);
        // show is run outside cli(), because cli() drops standard output, which is where the
        // message appears.
        const CommandResult shown = runCommand("PW=secret1 " + kCli + " show " +
                                               quoted(dir / "out.jpg") + " --password-env PW 2>&1");
        EXPECT_EQ(shown.output, c.shown);
    }
}

TEST_F(CliInputTest, PasswordNeverEchoed) {
    writeBytes(dir / "message.txt", "hello");
    // Each password contains bytes that the message tests show are refused: a character outside
    // the accepted set, and a byte that is not valid UTF-8. The recognisable zqx and vwk around
    // them let the test spot any echo.
    for (const std::string& password : {"zqx\xE4\xB8\xADvwk"s, "zqx\xC3 vwk"s}) {
        writeBytes(dir / "pw", password + "\n");
        for (const std::string& verb :
             {"hide picture.jpg -m message.txt --force"s, "show picture.jpg"s}) {
            // show needs a picture that already carries a message, so one is first hidden with the
            // valid password from PW.
            if (verb.starts_with("show")) {
                ASSERT_EQ(cli("hide picture.jpg -m message.txt --password-env PW --force").exitCode,
                          0);
            }
            // The empty environment leaves PW unset, so the password comes only from the file.
            const Outcome outcome = cli(verb + " --password-file pw", "");
            EXPECT_EQ(outcome.exitCode, 7) << verb;
            EXPECT_NE(outcome.output.find("Your password"), std::string::npos) << outcome.output;
            // The refusal names the password and must not speak of a message.
            EXPECT_EQ(outcome.output.find("message"), std::string::npos) << outcome.output;
            // Neither pieces of the password nor a code-point description such as "U+" may appear
            // in the error.
            for (const std::string piece : {"zqx", "vwk", "\xE4\xB8\xAD", "U+"}) {
                EXPECT_EQ(outcome.output.find(piece), std::string::npos)
                    << piece << " in " << outcome.output;
            }
        }
    }
}

// Whatever cannot be a picture gets the same words and status in every verb, before anything is
// asked (no password source is given: asking would be a usage error).
TEST_F(CliInputTest, PicturesCheckedFirstAlikeInEveryVerb) {
    std::filesystem::create_directory(dir / "folder");
    writeBytes(dir / "text.jpg", "just text");
    writeBytes(dir / "message.txt", "hello");
    writeBytes(dir / "locked.jpg", readBytes(picture));
    ::chmod((dir / "locked.jpg").c_str(), 0);
    struct Case {
        std::string picture;
        int status;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"folder", 5, "folder is a folder, not a picture"},
        {"missing.jpg", 5, "cannot open missing.jpg: no such file or folder"},
        {"/dev/zero", 6, "This file is not a JPEG picture: /dev/zero"},
        {"text.jpg", 6, "This file is not a JPEG picture: text.jpg"},
    };
    // Root reads a file whatever its mode, so the unreadable case is checked only for other users.
    if (::geteuid() != 0)
        cases.push_back({"locked.jpg", 5, "cannot open locked.jpg: permission denied"});
    for (const Case& c : cases) {
        for (const std::string& verb :
             {"hide %s -o copy.jpg -m message.txt"s, "show %s"s, "info %s"s}) {
            // Splices the picture name in place of %s.
            const std::string command =
                verb.substr(0, verb.find("%s")) + c.picture + verb.substr(verb.find("%s") + 2);
            // No password variable is set. A verb that reached the password step would fail in a
            // different way, so matching words prove that the picture was checked first.
            const Outcome outcome = cli(command, "");
            EXPECT_EQ(outcome.exitCode, c.status) << command;
            EXPECT_EQ(outcome.output, "quillmark-cli: " + c.expected + "\n") << command;
        }
    }
    // No verb, hide included, created the copy.
    EXPECT_FALSE(std::filesystem::exists(dir / "copy.jpg"));

    // Readable, but with no frame header a comment could stand before: refused before asking.
    writeBytes(dir / "headless.jpg", "\xFF\xD8\xFF\xDA\x00\x02\x12\x34\xFF\xD9"s);
    // info succeeds on this file, so the refusal that follows belongs to hide alone.
    EXPECT_EQ(cli("info headless.jpg", "").exitCode, 0);
    const Outcome headless = cli("hide headless.jpg -o copy.jpg -m message.txt", "");
    EXPECT_EQ(headless.exitCode, 6);
    EXPECT_NE(headless.output.find("no frame header"), std::string::npos) << headless.output;
}

TEST_F(CliInputTest, PasswordSourcesAndStandardInput) {
    writeBytes(dir / "message.txt", "by descriptor");
    // Only the first line is used as the password; the second is ignored.
    writeBytes(dir / "pw", "secret1\nsecond line ignored\n");
    // 3<pw opens the file on descriptor 3 for this one command.
    EXPECT_EQ(cli("hide picture.jpg -m message.txt --password-fd 3 3<pw", "").exitCode, 0);
    const CommandResult shown = runCommand(kCli + " show - --password-fd 3 3<" +
                                           quoted(dir / "pw") + " < " + quoted(picture));
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_EQ(shown.output, "by descriptor\n");
    // Built without cli(), so PW is not set. The error travels through 2>&1 into the pipe and is
    // captured there.
    EXPECT_EQ(
        runCommand("cat " + quoted(picture) + " | " + kCli + " show - --password-env PW 2>&1 | cat")
            .output,
        "quillmark-cli: the environment variable PW is not set (see quillmark-cli --help)\n");

    // Only a nonzero status and a phrase are checked. Standard input cannot serve as both picture
    // and password, or as both picture and message. A picture read from it needs -o. Descriptor 9
    // is not open, and 3>written opens descriptor 3 for writing only.
    const std::pair<std::string, std::string> usage[] = {
        {"show - --password-fd 0", "standard input can give only one"},
        {"hide - -o out.jpg --password-env PW",
         "standard input can give only one"},  // the message too
        {"hide - -m message.txt --password-env PW", "needs -o"},
        {"hide picture.jpg -o other.jpg -m message.txt --password-fd 9",
         "cannot read --password-fd 9: no such open file"},
        {"hide picture.jpg -o other.jpg -m message.txt --password-fd 3 3>written",
         "--password-fd 3: the descriptor is open for writing only, it cannot be read"},
    };
    for (const auto& [arguments, expected] : usage) {
        const Outcome outcome = cli(arguments);
        EXPECT_NE(outcome.exitCode, 0) << arguments;
        EXPECT_NE(outcome.output.find(expected), std::string::npos) << arguments << "\n"
                                                                    << outcome.output;
    }
}

}  // namespace
}  // namespace quillmark
