// The password prompt on a terminal: asked on the terminal, twice on hide, never echoed.

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include <gtest/gtest.h>

#include "jpeg_fixtures.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

// Tests drive the CLI on a pseudo-terminal made by forkpty. runOnTerminalWithState reads whatever
// the CLI writes to the master side and answers each expected prompt once the screen ends with it,
// or sends a signal when the answer is empty. Once every answer is given and the child has ended,
// it drains the last output and reads the terminal's echo flag. runOnTerminal keeps only the
// screen and the status. The tests check double prompting on hide, escaping of control characters
// only on a terminal, and that every way out of the prompt leaves echo on and the input picture
// unchanged.
struct TerminalRun {
    // Everything read from the master side: the CLI's output plus whatever the terminal echoed of
    // the typed input, so a password found here means echo was on.
    std::string screen;
    int status = -1;         // exit status, or 128 + signal
    bool echoAfter = false;  // the terminal's echo once the CLI has ended
};

// Appends what the terminal still holds once its program has ended.
void drainInto(int master, std::string& screen) {
    char buffer[256];
    pollfd fd{master, POLLIN, 0};
    // The loop stops after 100 ms with nothing to read, or when a read returns nothing or an error
    // once the slave side is closed.
    while (::poll(&fd, 1, 100) > 0) {
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0) return;
        screen.append(buffer, static_cast<std::size_t>(got));
    }
}

// The CLI on a pseudo-terminal: answers each prompt in turn ("" as an answer: sends signal
// instead), returns what the terminal showed, the exit status and the echo left behind.
TerminalRun runOnTerminalWithState(const std::vector<std::string>& args,
                                   const std::vector<std::pair<std::string, std::string>>& answers,
                                   int signal = 0) {
    int master = -1;
    // The child gets a new session with the pseudo-terminal as its controlling terminal and
    // standard streams; the parent keeps the master end.
    const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        std::vector<char*> argv;
        // The strings live in args for the whole exec, so their pointers stay valid; argv[0] is
        // the first argument given, while the program run is QUILLMARK_CLI.
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(QUILLMARK_CLI, argv.data());
        ::_exit(127);
    }
    std::string screen;
    std::size_t answered = 0;
    // Bounds the whole run so a CLI that never asks or never ends cannot hold the test forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd fd{master, POLLIN, 0};
        // A short poll lets each turn also check for a prompt and for the child's end, even when
        // no output arrives.
        if (::poll(&fd, 1, 100) > 0) {
            char buffer[256];
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            // A failed read while answers are still owed means the CLI ended before asking
            // everything, so the loop gives up; once every answer is given, a failed read is
            // ignored and waitpid decides.
            if (got <= 0 && answered < answers.size()) break;
            if (got > 0) screen.append(buffer, static_cast<std::size_t>(got));
        }
        // Prompts are matched in list order and only at the screen's tail, and answered advances
        // once per prompt, so no prompt is answered twice.
        if (answered < answers.size() && screen.ends_with(answers[answered].first)) {
            const std::string& reply = answers[answered++].second;
            // The signal goes straight to the child's process, not through the terminal.
            if (reply.empty()) {
                ::kill(child, signal);
            } else {
                // The reply reaches the CLI as typed input; with echo off it never comes back into
                // screen.
                EXPECT_EQ(::write(master, reply.data(), reply.size()),
                          static_cast<ssize_t>(reply.size()));
            }
        }
        int status = 0;
        // WNOHANG keeps the loop polling while the child still runs.
        if (answered == answers.size() && ::waitpid(child, &status, WNOHANG) == child) {
            // Output written just before the exit may still sit in the pseudo-terminal, so it is
            // read before the master is closed.
            drainInto(master, screen);
            // The settings read from the master are the ones the CLI left on the terminal after
            // ending.
            termios state{};
            ::tcgetattr(master, &state);
            ::close(master);
            // Matches the shell convention used by the test cases: a death by SIGINT (2) gives
            // 130.
            return {screen, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                    (state.c_lflag & ECHO) != 0};
        }
    }
    ::close(master);
    // On the deadline or an early end, echoAfter is reported false and a death by signal gives -1.
    int status = 0;
    ::waitpid(child, &status, 0);
    return {screen, WIFEXITED(status) ? WEXITSTATUS(status) : -1, false};
}

// For tests that need no signal and do not check echo.
std::pair<std::string, int> runOnTerminal(
    const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& answers) {
    const TerminalRun run = runOnTerminalWithState(args, answers);
    return {run.screen, run.status};
}

// Hide with matching answers must end with 0 and with the password absent from the screen, which
// proves it was not echoed.
TEST(CliPrompt, AsksTwiceWithoutEchoOnHideAndOnceOnShow) {
    ScratchDirectory dir{"cliprompt"};
    makeJpeg(dir / "in.jpg", JpegKind::Baseline);
    writeBytes(dir / "message.txt", "typed in secret");

    const auto [hideScreen, hideStatus] =
        runOnTerminal({"quillmark-cli", "hide", (dir / "in.jpg").string(), "-o",
                       (dir / "out.jpg").string(), "-m", (dir / "message.txt").string()},
                      {{"Password: ", "hunter22\n"}, {"Password again: ", "hunter22\n"}});
    EXPECT_EQ(hideStatus, 0) << hideScreen;
    EXPECT_EQ(hideScreen.find("hunter22"), std::string::npos) << hideScreen;

    // Two different answers make hide fail with the usage status 2.
    const auto [mismatchScreen, mismatchStatus] = runOnTerminal(
        {"quillmark-cli", "hide", (dir / "in.jpg").string(), "-m", (dir / "message.txt").string()},
        {{"Password: ", "hunter22\n"}, {"Password again: ", "hunter23\n"}});
    EXPECT_EQ(mismatchStatus, 2);

    // Show reads the picture written by the first run and asks only once.
    const auto [showScreen, showStatus] = runOnTerminal(
        {"quillmark-cli", "show", (dir / "out.jpg").string()}, {{"Password: ", "hunter22\n"}});
    EXPECT_EQ(showStatus, 0);
    EXPECT_NE(showScreen.find("typed in secret"), std::string::npos) << showScreen;
    EXPECT_EQ(showScreen.find("hunter22"), std::string::npos) << showScreen;
}

// On a terminal the message's control characters are shown escaped; into a pipe, as they are.
TEST(CliPrompt, ShowEscapesControlCharactersOnATerminalOnly) {
    ScratchDirectory dir{"cliprompt"};
    makeJpeg(dir / "in.jpg", JpegKind::Baseline);
    // The message mixes escape sequences, BEL, tab, CR and DEL with plain text.
    writeBytes(dir / "message.txt", "title\x1B]0;owned\x07\x1B[2J\tend\rBob\x7F");
    const std::string picture = (dir / "in.jpg").string();
    // Hidden through a shell, with the password from the environment and no terminal involved.
    ASSERT_EQ(runCommand("PW=secret1 " + quoted(QUILLMARK_CLI) + " hide " +
                         testing::quoted(dir / "in.jpg") + " -m " + quoted(dir / "message.txt") +
                         " --password-env PW")
                  .exitCode,
              0);
    ::setenv("PW", "secret1", 1);
    // The forked CLI inherits PW set just before, so no prompt is expected and the answer list is
    // empty.
    const auto [screen, status] =
        runOnTerminal({"quillmark-cli", "show", picture, "--password-env", "PW"}, {});
    ::unsetenv("PW");
    EXPECT_EQ(status, 0);
    // On the terminal ESC, BEL, CR and DEL appear as backslash escapes while the tab passes
    // through unchanged.
    EXPECT_NE(screen.find("title\\x1B]0;owned\\x07\\x1B[2J\tend\\rBob\\x7F"), std::string::npos)
        << screen;
    // No raw ESC byte may reach the screen.
    EXPECT_EQ(screen.find('\x1B'), std::string::npos) << screen;
    // Through cat standard output is not a terminal, so the bytes come back unchanged with a
    // trailing newline.
    EXPECT_EQ(runCommand("PW=secret1 " + quoted(QUILLMARK_CLI) + " show " +
                         testing::quoted(dir / "in.jpg") + " --password-env PW | cat")
                  .output,
              "title\x1B]0;owned\x07\x1B[2J\tend\rBob\x7F\n");
}

// Every way out of the prompt leaves the terminal echoing: keys the terminal turns into signals,
// signals from elsewhere, end of input.
TEST(CliPrompt, TerminalRestoredOnEveryWayOut) {
    ScratchDirectory dir{"cliprompt"};
    makeJpeg(dir / "in.jpg", JpegKind::Baseline);
    writeBytes(dir / "message.txt", "never hidden");
    // Kept to prove that no case touched the input picture.
    const std::string original = readBytes(dir / "in.jpg");
    struct Case {
        const char* name;
        std::string key;  // typed at the prompt; empty: the signal is sent instead
        int signal;
        int status;
    };
    const Case cases[] = {
        {"Ctrl-C", "\x03", 0, 128 + SIGINT},
        {"Ctrl-\\", "\x1c", 0, 128 + SIGQUIT},
        {"SIGTERM", "", SIGTERM, 128 + SIGTERM},
        {"SIGHUP", "", SIGHUP, 128 + SIGHUP},
        {"Ctrl-D", "\x04", 0, 8},  // the prompt cancelled
    };
    for (const Case& c : cases) {
        const TerminalRun run =
            runOnTerminalWithState({"quillmark-cli", "hide", (dir / "in.jpg").string(), "-m",
                                    (dir / "message.txt").string()},
                                   {{"Password: ", c.key}}, c.signal);
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.screen;
        // A run that hit the deadline also reports echo off, so a hang fails this check too.
        EXPECT_TRUE(run.echoAfter) << c.name;
    }
    EXPECT_EQ(readBytes(dir / "in.jpg"), original);
}

}  // namespace
}  // namespace quillmark
