// SIGINT, SIGTERM or SIGHUP during a hide: the program ends by the signal, the picture is as it
// was, and the temporary file, private from its creation for a private picture, is removed.
// A preloaded library stops the hide while it copies the image data, with the temporary file open.

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "jpeg_fixtures.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

const std::string kCli = QUILLMARK_CLI;
const std::string kStallCopy = QUILLMARK_STALL_COPY;

// The temporary file a hide makes beside picture, once it exists (waiting up to 10 s).
std::optional<std::filesystem::path> temporaryBeside(const std::filesystem::path& picture) {
    const std::string prefix = ".~" + picture.filename().string() + ".";
    for (int wait = 0; wait < 1000; ++wait) {
        for (const auto& entry : std::filesystem::directory_iterator(picture.parent_path())) {
            if (entry.path().filename().string().starts_with(prefix)) return entry.path();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

TEST(CliInterrupt, ASignalDuringAHideRemovesTheTemporaryFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        ScratchDirectory dir{"cliinterrupt"};
        const std::filesystem::path picture = dir / "picture.jpg";
        makeJpeg(picture, JpegKind::Baseline);
        std::filesystem::permissions(picture, std::filesystem::perms(0600));
        const std::string original = readBytes(picture);
        writeBytes(dir / "message.txt", "a message");

        std::vector<std::string> args = {
            kCli, "hide", picture.string(), "-m", (dir / "message.txt").string(), "--password-env",
            "PW"};
        std::vector<std::string> environment = {"PW=secret1", "LD_PRELOAD=" + kStallCopy,
                                                "ASAN_OPTIONS=verify_asan_link_order=0"};
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        for (auto& e : environment) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, kCli.c_str(), nullptr, nullptr, argv.data(), envp.data()),
                  0);

        const auto temporary = temporaryBeside(picture);
        if (temporary) {
            struct stat info {};
            EXPECT_EQ(::stat(temporary->c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0600u)
                << "the temporary file is more open than the picture";
        }
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(temporary) << "the hide never made its temporary file";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "wait status " << status;
        EXPECT_FALSE(std::filesystem::exists(*temporary));
        EXPECT_EQ(readBytes(picture), original);
    }
}

}  // namespace
}  // namespace quillmark
