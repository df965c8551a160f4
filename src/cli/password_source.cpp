#include "password_source.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <system_error>

#include "io/atomic_file.h"

namespace quillmark::cli {
namespace {

std::string withoutLineEnd(std::string line) {
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string firstLineOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::system_error(errno, std::generic_category(), "Cannot open " + path);
    std::string line;
    std::getline(in, line);
    if (in.bad()) throw std::system_error(errno, std::generic_category(), "Cannot read " + path);
    return withoutLineEnd(line);
}

// Turns the terminal's echo off for its lifetime.
class EchoOff {
public:
    explicit EchoOff(int tty) : tty_(tty) {
        if (::tcgetattr(tty_, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        active_ = ::tcsetattr(tty_, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_) ::tcsetattr(tty_, TCSANOW, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int tty_;
    termios saved_{};
    bool active_ = false;
};

std::string prompt(int tty, const char* text) {
    // Echo goes off before the prompt shows, so nothing typed after it is echoed or discarded.
    const EchoOff echoOff(tty);
    std::cerr << text << std::flush;
    std::string line;
    char c = 0;
    while (true) {
        const ssize_t got = ::read(tty, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || c == '\n') break;
        line += c;
    }
    return withoutLineEnd(line);
}

}  // namespace

std::string readPassword(const Arguments& arguments, bool confirm) {
    if (const auto file = arguments.value("--password-file")) return firstLineOf(*file);
    if (const auto name = arguments.value("--password-env")) {
        const char* value = std::getenv(name->c_str());
        if (!value) throw UsageError("the environment variable " + *name + " is not set");
        return value;
    }
    const UniqueFd tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!tty) {
        throw UsageError("no terminal to ask the password on: use --password-file or --password-env");
    }
    std::string password = prompt(tty.get(), "Password: ");
    if (confirm && prompt(tty.get(), "Password again: ") != password) {
        throw UsageError("the two passwords differ");
    }
    return password;
}

}  // namespace quillmark::cli
