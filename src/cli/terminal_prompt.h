#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmark::cli {

// Shows prompt on the terminal tty and reads one line with echo off, without its line end;
// nothing when the input ends before anything is typed (Ctrl-D).
// The terminal's settings come back on every way out: a return, an exception, and a signal
// that ends or stops the process (Ctrl-C, Ctrl-\, Ctrl-Z, SIGTERM, SIGHUP); after Ctrl-Z and
// fg the prompt goes on with echo off again. A signal's previous handler still runs after the
// terminal is restored.
std::optional<std::string> readWithoutEcho(int tty, std::string_view prompt);

// Shows prompt on the terminal tty and reads one line with echo on (a yes/no answer).
std::optional<std::string> readLine(int tty, std::string_view prompt);

}  // namespace quillmark::cli
