// Which files quillmark-cli writes, replaces or refuses, and how it reads from and writes to
// streams: -o names, --force, standard input and output, FIFOs, an output that cannot be written.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "cli_outcome.h"
#include "jpeg/jpeg_comment.h"
#include "jpeg_fixtures.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

const std::string kCli = quoted(QUILLMARK_CLI);

class CliFilesTest : public ::testing::Test {
protected:
    ScratchDirectory dir{"clifiles"};
    std::filesystem::path picture = dir / "picture.jpg";

    void SetUp() override {
        makeJpeg(picture, JpegKind::Baseline);
        writeBytes(dir / "message.txt", "hello");
    }

    // Runs a shell command line in the scratch folder with the password in PW.
    Outcome run(const std::string& commandLine) {
        const CommandResult result =
            runCommand("cd " + quoted(dir.path()) + " && export LANG=C PW=secret1 && ( " +
                       commandLine + " ) 2>&1 </dev/null");
        return {result.exitCode, result.output};
    }
    Outcome cli(const std::string& arguments) { return run(kCli + " " + arguments); }
    Outcome hide(const std::string& arguments) {
        return cli("hide " + arguments + " -m message.txt --password-env PW");
    }
};

TEST_F(CliFilesTest, OutputNames) {
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_directory(dir / "other");
    struct Case {
        std::string output;
        int status;
        std::string written;  // relative to the scratch folder; empty when refused
    };
    const Case cases[] = {
        {"''", 2, ""},
        {"folder/", 0, "folder/picture.jpg"},
        {"other", 0, "other/picture.jpg"},
        {".jpg", 2, ""},
        {"folder/.JPG", 2, ""},
        {"out", 0, "out.jpg"},
        {"out.jpeg", 0, "out.jpeg.jpg"},
        {"Out.JpG", 0, "Out.JpG"},
    };
    const std::string original = readBytes(picture);
    for (const Case& c : cases) {
        const Outcome outcome = hide("picture.jpg -o " + c.output);
        EXPECT_EQ(outcome.exitCode, c.status) << c.output << "\n" << outcome.output;
        if (!c.written.empty()) {
            EXPECT_TRUE(readPictureComment(dir / c.written).starts_with("262A")) << c.written;
            EXPECT_NE(
                outcome.output.find("The message is hide in the picture:\n" + c.written + "\n"),
                std::string::npos)
                << outcome.output;
        }
        EXPECT_EQ(readBytes(picture), original) << c.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / ".jpg"));
    EXPECT_FALSE(std::filesystem::exists(dir / "folder/.JPG"));
}

TEST_F(CliFilesTest, ReplacesOnlyWithForce) {
    writeBytes(dir / "existing.jpg", "mine");
    ::chmod((dir / "existing.jpg").c_str(), 0444);
    EXPECT_EQ(hide("picture.jpg -o existing.jpg").exitCode, 7);
    EXPECT_EQ(readBytes(dir / "existing.jpg"), "mine");
    EXPECT_EQ(hide("picture.jpg -o existing.jpg --force").exitCode, 0);
    EXPECT_TRUE(readPictureComment(dir / "existing.jpg").starts_with("262A"));

    // A camera's comment is replaced, and said; a message is kept unless --force.
    ASSERT_EQ(run("wrjpgcom -comment 'Made with a camera' picture.jpg > camera.jpg").exitCode, 0);
    const Outcome replaced = hide("camera.jpg");
    EXPECT_EQ(replaced.exitCode, 0);
    EXPECT_NE(replaced.output.find(
                  "note: the comment of camera.jpg (18 bytes of ordinary text) is replaced"),
              std::string::npos)
        << replaced.output;
    const std::string message = readPictureComment(dir / "camera.jpg");
    const Outcome refused = hide("camera.jpg");
    EXPECT_EQ(refused.exitCode, 7);
    EXPECT_EQ(
        refused.output,
        "quillmark-cli: camera.jpg already carries a hidden message: add --force to replace it\n");
    EXPECT_EQ(readPictureComment(dir / "camera.jpg"), message);
    EXPECT_EQ(hide("camera.jpg --force").exitCode, 0);

    ASSERT_EQ(run("wrjpgcom -comment 'Made with a camera' picture.jpg > quiet.jpg").exitCode, 0);
    EXPECT_EQ(hide("--quiet quiet.jpg"), (Outcome{0, ""}));
}

TEST_F(CliFilesTest, StandardStreamsAndFifos) {
    // A filter: picture in, picture out; the report goes to standard error.
    const Outcome filtered = run("cat picture.jpg | " + kCli +
                                 " --quiet hide - -o - -m message.txt --password-env PW > out.jpg");
    EXPECT_EQ(filtered.exitCode, 0) << filtered.output;
    EXPECT_EQ(filtered.output, "");
    EXPECT_EQ(decodedPixels(dir / "out.jpg"), decodedPixels(picture));
    EXPECT_EQ(run("cat out.jpg | " + kCli + " show - --password-env PW").output, "hello\n");

    ASSERT_EQ(run("mkfifo fifo").exitCode, 0);
    EXPECT_EQ(run("cat out.jpg > fifo & " + kCli + " info fifo").output,
              "fifo: a message hidden with a password (50 bytes enciphered)\n");
    EXPECT_EQ(run("cat out.jpg > fifo & " + kCli + " show fifo --password-env PW").output,
              "hello\n");
    EXPECT_EQ(hide("fifo").exitCode, 2);  // a FIFO cannot be rewritten in place

    // Endless zeros after the start of image: refused on their first byte, not spooled.
    EXPECT_EQ(run("(printf '\\377\\330'; cat /dev/zero) | timeout 60 " + kCli + " info -"),
              (Outcome{6, "quillmark-cli: This file is not a JPEG picture: standard input\n"}));
}

// A FIFO or a device named by -o is written into under its own name; it is never replaced by a
// regular file, nor given ".jpg".
TEST_F(CliFilesTest, FifosAndDevicesAreWrittenInto) {
    ASSERT_EQ(run("mkfifo out.jpg").exitCode, 0);
    for (const char* force : {"", " --force"}) {
        const Outcome outcome =
            run("cat out.jpg > received.jpg & " + kCli + " hide picture.jpg -o out.jpg" + force +
                " -m message.txt --password-env PW; status=$?; wait; exit $status");
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
        EXPECT_TRUE(std::filesystem::is_fifo(dir / "out.jpg"));
        EXPECT_TRUE(readPictureComment(dir / "received.jpg").starts_with("262A"));
        EXPECT_EQ(decodedPixels(dir / "received.jpg"), decodedPixels(picture));
    }
    const Outcome full = hide("picture.jpg -o /dev/full");
    EXPECT_EQ(full, (Outcome{5,
                             "quillmark-cli: cannot write /dev/full: no space left on the "
                             "device\n"}));
    EXPECT_FALSE(std::filesystem::exists("/dev/full.jpg"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// Rewriting in place makes a new file, the caller's: a picture the caller may not write, or one
// of another user, is replaced only with --force, keeping its mode.
TEST_F(CliFilesTest, InPlaceRefusesPicturesTheCallerMayNotWrite) {
    const bool root = ::geteuid() == 0;
    // As root, the CLI runs as the user nobody in a folder open to it.
    const std::string as = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    if (root) {
        std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
        ASSERT_EQ(::chown((dir / "message.txt").c_str(), 65534, 65534), 0);
    }
    const auto hideAs = [&](const std::string& arguments) {
        return run(as + kCli + " hide " + arguments + " -m message.txt --password-env PW");
    };
    writeBytes(dir / "readonly.jpg", readBytes(picture));
    if (root) {
        ASSERT_EQ(::chown((dir / "readonly.jpg").c_str(), 65534, 65534), 0);
    }
    ::chmod((dir / "readonly.jpg").c_str(), 0444);
    const Outcome refused = hideAs("readonly.jpg");
    EXPECT_EQ(refused.exitCode, 7) << refused.output;
    EXPECT_NE(refused.output.find("readonly.jpg is not writable for you"), std::string::npos)
        << refused.output;
    EXPECT_EQ(readBytes(dir / "readonly.jpg"), readBytes(picture));
    EXPECT_EQ(hideAs("readonly.jpg --force").exitCode, 0);
    EXPECT_TRUE(readPictureComment(dir / "readonly.jpg").starts_with("262A"));
    EXPECT_EQ(std::filesystem::status(dir / "readonly.jpg").permissions(),
              std::filesystem::perms(0444));
    if (!root) return;

    // Root's picture, writable by everyone: nobody would take it over.
    writeBytes(dir / "theirs.jpg", readBytes(picture));
    ::chmod((dir / "theirs.jpg").c_str(), 0666);
    const Outcome theirs = hideAs("theirs.jpg");
    EXPECT_EQ(theirs.exitCode, 7) << theirs.output;
    EXPECT_NE(theirs.output.find("theirs.jpg belongs to another user"), std::string::npos)
        << theirs.output;
    EXPECT_EQ(readBytes(dir / "theirs.jpg"), readBytes(picture));
    // Root rewriting another user's picture keeps its owner.
    ASSERT_EQ(::chown((dir / "theirs.jpg").c_str(), 65534, 65534), 0);
    EXPECT_EQ(hide("theirs.jpg").exitCode, 0);
    struct stat info {};
    ASSERT_EQ(::stat((dir / "theirs.jpg").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
}

// Under --lang fr every part of a failure is French: the usage line, the system's reasons.
TEST_F(CliFilesTest, FrenchAllTheWay) {
    const Outcome help = cli("--lang fr --help");
    EXPECT_NE(help.output.find("COMMANDE [options]"), std::string::npos) << help.output;
    EXPECT_EQ(help.output.find("COMMAND "), std::string::npos) << help.output;
    EXPECT_EQ(cli("--lang fr hide picture.jpg -o /dev/full -m message.txt --password-env PW"),
              (Outcome{5,
                       "quillmark-cli: impossible d'écrire /dev/full : plus de place sur le "
                       "périphérique\n"}));
    std::filesystem::create_directory(dir / "folder");
    EXPECT_EQ(cli("--lang fr info folder"),
              (Outcome{5, "quillmark-cli: folder est un dossier, pas une image\n"}));
}

TEST_F(CliFilesTest, StandardOutputThatCannotBeWritten) {
    ASSERT_EQ(hide("picture.jpg").exitCode, 0);
    const Outcome show = cli("show picture.jpg --password-env PW > /dev/full");
    EXPECT_EQ(
        show,
        (Outcome{5,
                 "quillmark-cli: cannot write to standard output: no space left on the device\n"}));
    EXPECT_EQ(cli("info picture.jpg > /dev/full").exitCode, 5);
    EXPECT_EQ(cli("--help > /dev/full").exitCode, 5);

    // hide did its work: it says where, and that only the report is missing.
    const Outcome hidden = hide("picture.jpg -o copy.jpg > /dev/full");
    EXPECT_EQ(hidden.exitCode, 0);
    EXPECT_EQ(hidden.output,
              "quillmark-cli: the message is hidden in copy.jpg, but this report could not be "
              "printed: no space left on the device\n");
    EXPECT_TRUE(readPictureComment(dir / "copy.jpg").starts_with("262A"));
}

TEST_F(CliFilesTest, InfoOnSeveralPictures) {
    ASSERT_EQ(hide("picture.jpg -o secret.jpg").exitCode, 0);
    writeBytes(dir / "text.jpg", "text");
    EXPECT_EQ(cli("info picture.jpg secret.jpg"),
              (Outcome{0,
                       "picture.jpg: no message (no comment)\n"
                       "secret.jpg: a message hidden with a password (50 bytes enciphered)\n"}));
    // Every picture is tried; the status is that of the first failure.
    const Outcome mixed = cli("info text.jpg missing.jpg secret.jpg");
    EXPECT_EQ(mixed.exitCode, 6);
    EXPECT_EQ(mixed.output,
              "quillmark-cli: This file is not a JPEG picture: text.jpg\n"
              "quillmark-cli: cannot open missing.jpg: no such file or folder\n"
              "secret.jpg: a message hidden with a password (50 bytes enciphered)\n");
}

}  // namespace

}  // namespace quillmark
