#pragma once

#include <string>

#include "arguments.h"

namespace quillmark::cli {

// The password options shared by hide and show.
inline const std::vector<std::string> kPasswordOptions = {"--password-file", "--password-env"};

inline constexpr const char* kPasswordHelp =
    "Password (never on the command line):\n"
    "  --password-file FILE   first line of FILE\n"
    "  --password-env NAME    the environment variable NAME\n"
    "  otherwise it is asked on the terminal, without echo.\n";

// The password as UTF-8, from --password-file, --password-env or a prompt on the terminal
// (asked twice when confirm is set). Throws UsageError when none of them can give one.
std::string readPassword(const Arguments& arguments, bool confirm);

}  // namespace quillmark::cli
