// The password prompt on a terminal: asked on the terminal, twice on hide, never echoed.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "jpeg_fixtures.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

// The CLI on a pseudo-terminal: answers each prompt in turn, returns what the terminal showed
// and the exit status.
std::pair<std::string, int> runOnTerminal(const std::vector<std::string>& args,
                                          const std::vector<std::pair<std::string, std::string>>& answers) {
    int master = -1;
    const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(QUILLMARK_CLI, argv.data());
        ::_exit(127);
    }
    std::string screen;
    std::size_t answered = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd fd{master, POLLIN, 0};
        if (::poll(&fd, 1, 100) > 0) {
            char buffer[256];
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got <= 0) break;
            screen.append(buffer, static_cast<std::size_t>(got));
        }
        if (answered < answers.size() && screen.ends_with(answers[answered].first)) {
            const std::string& reply = answers[answered++].second;
            (void)::write(master, reply.data(), reply.size());
        }
    }
    ::close(master);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {screen, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(CliPrompt, AsksTwiceWithoutEchoOnHideAndOnceOnShow) {
    ScratchDirectory dir{"cliprompt"};
    makeJpeg(dir / "in.jpg", JpegKind::Baseline);
    writeBytes(dir / "message.txt", "typed in secret");

    const auto [hideScreen, hideStatus] = runOnTerminal(
        {"quillmark-cli", "hide", (dir / "in.jpg").string(), "-o", (dir / "out.jpg").string(), "-m",
         (dir / "message.txt").string()},
        {{"Password: ", "hunter22\n"}, {"Password again: ", "hunter22\n"}});
    EXPECT_EQ(hideStatus, 0) << hideScreen;
    EXPECT_EQ(hideScreen.find("hunter22"), std::string::npos) << hideScreen;

    const auto [mismatchScreen, mismatchStatus] = runOnTerminal(
        {"quillmark-cli", "hide", (dir / "in.jpg").string(), "-m", (dir / "message.txt").string()},
        {{"Password: ", "hunter22\n"}, {"Password again: ", "hunter23\n"}});
    EXPECT_EQ(mismatchStatus, 2);

    const auto [showScreen, showStatus] = runOnTerminal(
        {"quillmark-cli", "show", (dir / "out.jpg").string()}, {{"Password: ", "hunter22\n"}});
    EXPECT_EQ(showStatus, 0);
    EXPECT_NE(showScreen.find("typed in secret"), std::string::npos) << showScreen;
    EXPECT_EQ(showScreen.find("hunter22"), std::string::npos) << showScreen;
}

}  // namespace
}  // namespace quillmark
