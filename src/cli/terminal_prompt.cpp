#include "terminal_prompt.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>

namespace quillmark::cli {
namespace {

constexpr std::array kEndingSignals = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP};

// What the signal handler needs; set only while an EchoOff lives (one at a time).
int gTty = -1;
termios gSaved{};
termios gQuiet{};
std::array<struct sigaction, kEndingSignals.size()> gPrevious{};

std::size_t indexOf(int signal) {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        if (kEndingSignals[i] == signal) return i;
    }
    return 0;
}

void restoreOnSignal(int signal) {
    const int savedErrno = errno;
    ::tcsetattr(gTty, TCSANOW, &gSaved);
    if (signal == SIGTSTP) {
        // Stop here with the terminal as it was; on fg, echo goes off again.
        struct sigaction stop {};
        stop.sa_handler = SIG_DFL;
        struct sigaction mine {};
        ::sigaction(SIGTSTP, &stop, &mine);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTSTP);
        ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
        ::raise(SIGTSTP);
        ::sigprocmask(SIG_BLOCK, &set, nullptr);
        ::sigaction(SIGTSTP, &mine, nullptr);
        ::tcsetattr(gTty, TCSANOW, &gQuiet);
    } else {
        // The previous disposition (default or another handler) takes it once this returns.
        ::sigaction(signal, &gPrevious[indexOf(signal)], nullptr);
        ::raise(signal);
    }
    errno = savedErrno;
}

// Turns the terminal's echo off for its lifetime, and puts it back on any ending signal.
class EchoOff {
public:
    explicit EchoOff(int tty) {
        termios saved{};
        if (::tcgetattr(tty, &saved) != 0) return;
        gTty = tty;
        gSaved = saved;
        gQuiet = saved;
        gQuiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        gQuiet.c_lflag |= ECHONL;
        struct sigaction handler {};
        handler.sa_handler = restoreOnSignal;
        sigemptyset(&handler.sa_mask);
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            ::sigaction(kEndingSignals[i], nullptr, &gPrevious[i]);
            // A signal the process ignores (nohup) stays ignored.
            if (gPrevious[i].sa_handler != SIG_IGN)
                ::sigaction(kEndingSignals[i], &handler, nullptr);
        }
        active_ = ::tcsetattr(tty, TCSAFLUSH, &gQuiet) == 0;
    }
    ~EchoOff() {
        if (gTty < 0) return;
        if (active_) ::tcsetattr(gTty, TCSANOW, &gSaved);
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            if (gPrevious[i].sa_handler != SIG_IGN)
                ::sigaction(kEndingSignals[i], &gPrevious[i], nullptr);
        }
        gTty = -1;
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    bool active_ = false;
};

std::optional<std::string> readLineFrom(int tty, std::string_view prompt) {
    if (::write(STDERR_FILENO, prompt.data(), prompt.size()) < 0) {
        // A closed standard error hides the prompt; the answer is read all the same.
    }
    std::string line;
    char c = 0;
    while (true) {
        const ssize_t got = ::read(tty, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (line.empty()) return std::nullopt;
            break;
        }
        if (c == '\n') break;
        line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

std::optional<std::string> readWithoutEcho(int tty, std::string_view prompt) {
    // Echo goes off before the prompt shows, so nothing typed after it is echoed or discarded.
    const EchoOff echoOff(tty);
    return readLineFrom(tty, prompt);
}

std::optional<std::string> readLine(int tty, std::string_view prompt) {
    return readLineFrom(tty, prompt);
}

}  // namespace quillmark::cli
