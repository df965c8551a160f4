// quillmark-cli run as a program: verbs, exit codes, password sources, text conversion, peers.

#include <gtest/gtest.h>

#include "archive/stream_archive.h"
#include "io/hex_text.h"
#include "io/memory_stream.h"
#include "jpeg/jpeg_comment.h"
#include "jpeg_fixtures.h"
#include "message/password_pipeline.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

// Runs the built quillmark-cli through a shell and checks its exit codes, its output and the files
// it leaves. Each CliTest gets a scratch directory holding a fresh baseline JPEG, and cli() runs
// the program in its own session with a chosen environment and standard error thrown away. The
// tests cover help and usage errors, language choice, hiding and showing in every kind of JPEG
// checked with outside tools, Windows-1252 storage, one exit code per failure, refusal of text
// that cannot be stored, and a message stored without encryption. The path is quoted once so that
// a path with spaces survives the shell.
const std::string kCli = quoted(QUILLMARK_CLI);

class CliTest : public ::testing::Test {
protected:
    ScratchDirectory dir{"cli"};
    std::filesystem::path picture = dir / "picture.jpg";
    std::filesystem::path messageFile = dir / "message.txt";

    void SetUp() override { makeJpeg(picture, JpegKind::Baseline); }

    // Runs the CLI with a shell tail ("show x.jpg --password-env PW < file"), stderr discarded.
    static CommandResult cli(const std::string& arguments,
                             const std::string& environment = "PW=secret1") {
        // setsid gives the CLI no controlling terminal, so it cannot prompt (see the "no terminal
        // to ask on" case), and -w waits for it so its exit status is returned; the environment
        // prefix applies to this command only, and callers pass NOENV=1 to leave PW unset.
        return runCommand(environment + " setsid -w " + kCli + " " + arguments + " 2>/dev/null");
    }
};

TEST_F(CliTest, HelpAndUsageErrors) {
    // Help and version forms end with 0; a missing verb or picture, an unknown verb, option or
    // language, an extra picture, an option without its value, two password sources or a
    // non-numeric descriptor end with 2.
    const std::pair<std::string, int> cases[] = {
        {"--help", 0},
        {"hide --help", 0},
        {"show -h", 0},
        {"info --help", 0},
        {"help hide", 0},
        {"--version", 0},
        {"", 2},
        {"frobnicate x.jpg", 2},
        {"hide", 2},
        {"show a.jpg b.jpg", 2},
        {"help frobnicate", 2},
        {"hide x.jpg --colour red", 2},
        {"--lang de info x.jpg", 2},
        {"show x.jpg --password-file", 2},
        {"show x.jpg --password-file f --password-env PW", 2},
        {"show x.jpg --password-env PW --password-fd 3", 2},
        {"show x.jpg --password-fd three", 2},
        {"info", 2},
    };
    for (const auto& [arguments, expected] : cases)
        EXPECT_EQ(cli(arguments).exitCode, expected) << arguments;
    EXPECT_NE(cli("hide --help").output.find("--password-file"), std::string::npos);
    // help hide must print exactly what hide --help prints.
    EXPECT_EQ(cli("help hide").output, cli("hide --help").output);
    EXPECT_TRUE(cli("--version").output.starts_with("quillmark-cli "));
}

// Every text of the command line in the language chosen: --lang anywhere, else the locale.
TEST_F(CliTest, LanguageFromOptionOrLocale) {
    struct Case {
        std::string environment;
        std::string arguments;
        std::string expected;  // a piece of what standard error or output shows
    };
    // A picture that does not exist produces an error message in the chosen language.
    const std::string missing = quoted(dir / "missing.jpg");
    // LC_ALL outranks LC_MESSAGES, which outranks LANG, and --lang outranks them all wherever it
    // stands: with LANG=C and LC_MESSAGES=fr_CA the text is French, and with LC_ALL=en_GB it is
    // English.
    const Case cases[] = {
        {"LANG=fr_FR.UTF-8", "info " + missing, "impossible d'ouvrir"},
        {"LANG=C LC_MESSAGES=fr_CA.UTF-8", "info " + missing, "impossible d'ouvrir"},
        {"LANG=fr_FR.UTF-8 LC_ALL=en_GB.UTF-8", "info " + missing, "cannot open"},
        {"LANG=fr_FR.UTF-8", "info " + missing + " --lang en", "cannot open"},
        {"LANG=C", "info --lang=fr " + missing, "impossible d'ouvrir"},
        {"LANG=C", "--lang fr frobnicate",
         "commande inconnue frobnicate (voir quillmark-cli --help)"},
        {"LANG=C", "--lang fr show x.jpg --colour", "option inconnue --colour"},
        {"LANG=C", "--lang fr hide --help", "Windows-1252"},
        {"LANG=fr_FR", "help", "Commandes:"},
        {"LANG=C", "--help", "Exit status: 0 done"},
    };
    for (const Case& c : cases) {
        // The runner's own LC_ALL and LC_MESSAGES are removed first so that only the case's
        // variables count; standard error is merged into the output.
        const CommandResult result =
            runCommand("env -u LC_ALL -u LC_MESSAGES " + c.environment + " " + kCli + " " +
                       c.arguments + " 2>&1 </dev/null");
        EXPECT_NE(result.output.find(c.expected), std::string::npos)
            << c.environment << " " << c.arguments << "\n"
            << result.output;
    }
}

TEST_F(CliTest, HidesAndShowsUtf8TextInEveryKindOfPicture) {
    // Accented letters, the dash, the euro sign and œ all have Windows-1252 forms, so the text is
    // accepted, and the empty line must survive.
    const std::string message = "Déjà vu — 5 €\nœuvre, naïve\n\nlast line";
    writeBytes(messageFile, message + "\n");
    for (const JpegKind kind : kAllJpegKinds) {
        SCOPED_TRACE(kindName(kind));
        makeJpeg(picture, kind);
        const std::string original = readBytes(picture);
        // The output name has no extension, and the expected path shows that .jpg is added.
        const CommandResult hidden =
            cli("hide " + quoted(picture) + " --force -o " + quoted(dir / "out") + " -m " +
                quoted(messageFile) + " --password-env PW");
        ASSERT_EQ(hidden.exitCode, 0);
        EXPECT_NE(hidden.output.find("The message is hide in the picture:\n" +
                                     (dir / "out.jpg").string()),
                  std::string::npos);
        // Hiding with -o leaves the input picture byte for byte unchanged.
        EXPECT_EQ(readBytes(picture), original);

        const std::filesystem::path out = dir / "out.jpg";
        const std::string comment = readPictureComment(out);
        EXPECT_TRUE(comment.starts_with("262A"));
        // rdjpgcom must read the same comment, the pixels must decode identically, and jpeginfo
        // must accept the file.
        EXPECT_EQ(rdjpgcomOutput(out), comment + "\n");
        EXPECT_EQ(decodedPixels(out), decodedPixels(picture));
        EXPECT_TRUE(jpeginfoAccepts(out));

        const CommandResult shown = cli("show " + quoted(out) + " --password-env PW");
        EXPECT_EQ(shown.exitCode, 0);
        EXPECT_EQ(shown.output, message + "\n");
        const CommandResult info = cli("info " + quoted(out));
        EXPECT_EQ(info.exitCode, 0);
        // Each byte takes two hex digits in the comment, so a 200-character comment is reported as
        // 100 bytes.
        EXPECT_EQ(info.output, (dir / "out.jpg").string() + ": a message hidden with a password (" +
                                   std::to_string(comment.size() / 2) + " bytes enciphered)\n");
    }
}

TEST_F(CliTest, StoresWindows1252WithCrLf) {
    writeBytes(messageFile, "é\nx\n");
    ASSERT_EQ(
        cli("hide " + quoted(picture) + " --password-env PW < " + quoted(messageFile)).exitCode, 0);
    ShowRequest request;
    request.picture = picture;
    request.password = "secret1";
    // é becomes the single byte 0xE9, \n becomes \r\n, and the final newline is not stored.
    EXPECT_EQ(showPicture(request).message, "\xE9\r\nx");

    const std::string show = "show " + quoted(picture) + " --password-file " + quoted(dir / "pw");
    // A missing password file ends with 5, like any other missing file.
    EXPECT_EQ(cli(show, "NOENV=1").exitCode, 5);  // the password file is missing
    writeBytes(dir / "pw", "secret1\n");
    // The file's trailing newline is not part of the password, and show turns the text back into
    // UTF-8 with \n line ends.
    EXPECT_EQ(cli(show, "NOENV=1").output, "é\nx\n");
}

TEST_F(CliTest, ExitCodesTellFailuresApart) {
    writeBytes(messageFile, "hello");
    ASSERT_EQ(cli("hide " + quoted(picture) + " -o " + quoted(dir / "secret.jpg") + " -m " +
                  quoted(messageFile) + " --password-env PW")
                  .exitCode,
              0);
    // camera.jpg carries a plain comment but no hidden message, so show ends with 3 while info
    // succeeds.
    ASSERT_EQ(runCommand("wrjpgcom -comment 'Made with a camera' " + quoted(picture) + " > " +
                         quoted(dir / "camera.jpg"))
                  .exitCode,
              0);
    writeBytes(dir / "text.jpg", "not a picture");
    const std::string secret = quoted(dir / "secret.jpg");
    struct Case {
        std::string arguments;
        std::string environment;
        int expected;
    };
    // 4 for a wrong password, even one that only extends the right one; 7 for refused text or
    // password; 3 for no message; 5 for a missing file or an output that cannot be written; 6 for
    // a file that is not a JPEG.
    const Case cases[] = {
        {"show " + secret + " --password-env PW", "PW=secret1", 0},
        {"show " + secret + " --password-env PW", "PW=secret2", 4},
        {"show " + secret + " --password-env PW", "PW=secret12", 4},
        {"show " + secret + " --password-env PW", "PW=short", 7},
        {"show " + secret + " --password-env NOPE", "NOENV=1", 2},
        {"show " + secret, "NOENV=1", 2},           // no terminal to ask on
        {"show " + quoted(picture), "NOENV=1", 3},  // no comment: no password asked
        {"info " + quoted(picture), "NOENV=1", 0},  // read: it tells there is no message
        {"show " + quoted(dir / "camera.jpg") + " --password-env PW", "PW=secret1", 3},
        {"info " + quoted(dir / "camera.jpg"), "NOENV=1", 0},
        {"show " + quoted(dir / "missing.jpg") + " --password-env PW", "PW=secret1", 5},
        {"info " + quoted(dir / "text.jpg"), "NOENV=1", 6},
        {"hide " + quoted(dir / "text.jpg") + " -m " + quoted(messageFile) + " --password-env PW",
         "PW=secret1", 6},
        {"hide " + quoted(picture) + " -o " + quoted(dir / "no/such/dir/x") + " -m " +
             quoted(messageFile) + " --password-env PW",
         "PW=secret1", 5},
        {"hide " + quoted(picture) + " -m " + quoted(messageFile) + " --password-env PW",
         "PW=pass22941", 7},
        {"hide " + quoted(picture) + " -m " + quoted(dir / "missing.txt") + " --password-env PW",
         "PW=secret1", 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cli(c.arguments, c.environment).exitCode, c.expected)
            << c.environment << " " << c.arguments;
    }
}

TEST_F(CliTest, RefusedTextWritesNothing) {
    const std::string original = readBytes(picture);
    writeBytes(messageFile, "fine\nbut 中 is not");
    // The order of the redirections matters: standard error goes to the pipe first, then standard
    // output is discarded, so the output holds only the error text.
    const std::string command = kCli + " hide " + quoted(picture) + " -m " + quoted(messageFile) +
                                " --password-env PW 2>&1 >/dev/null";
    const CommandResult result = runCommand("PW=secret1 " + command);
    EXPECT_EQ(result.exitCode, 7);
    EXPECT_NE(result.output.find("U+4E2D '中' at line 2, column 5"), std::string::npos)
        << result.output;
    EXPECT_EQ(readBytes(picture), original);
    // Only the picture and the message file remain, so no output or temporary file was left
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
    // French messages on request.
    writeBytes(messageFile, "ok");
    EXPECT_NE(runCommand("PW=short " + kCli + " --lang fr hide " + quoted(picture) + " -m " +
                         quoted(messageFile) + " --password-env PW 2>&1")
                  .output.find("Votre mot de passe doit avoir au moins 6 caractères"),
              std::string::npos);
}

// A message another program stored without encryption is shown, never silently.
TEST_F(CliTest, UnencipheredMessageShownWithAWarning) {
    // Builds by hand an archive holding one unenciphered stream and writes it as a hex comment, as
    // another program would store it.
    StreamArchive archive;
    MemoryStream stored;
    stored.write(std::string_view("in clear07"));
    archive.addStream("MEMO1", &stored);
    MemoryStream serialised;
    archive.save(serialised);
    JpegComment jpeg;
    jpeg.fileName = picture;
    jpeg.comment = encodeHex(serialised.data());
    jpeg.writeComment();

    const CommandResult shown =
        runCommand("PW=secret1 " + kCli + " show " + quoted(picture) + " --password-env PW 2>&1");
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_EQ(
        shown.output,
        "quillmark-cli: Warning: this message was stored without encryption, anyone could read or "
        "change it\nin clear\n");
    // info also flags the stored message as not enciphered.
    EXPECT_NE(cli("info " + quoted(picture)).output.find("NOT enciphered"), std::string::npos);
}

}  // namespace
}  // namespace quillmark
