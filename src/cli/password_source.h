#pragma once

#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "cli_texts.h"

namespace quillmark::cli {

struct Session;

// Where a password comes from: --password-file FILE (its first line), --password-env NAME,
// --password-fd N (the first line read from descriptor N), or else the terminal, without echo.
class PasswordSource {
public:
    // Adds the three options to command, in the password group of its help.
    void addTo(CLI::App& command, const Session& session);

    // Throws a usage error when more than one option is given.
    void checkOneSource(Language language) const;
    // True when one of the options is given.
    bool given() const;
    // True when the password is read from standard input (--password-fd 0).
    bool readsStandardInput() const;

    // The password, UTF-8 as given. On the terminal prompt is shown, and asked a second time with
    // againPrompt when it is not empty (the two must match). Throws a usage error when no source
    // can give one (no option and no terminal), CliError for a file or descriptor that cannot be
    // read.
    std::string read(Language language, const BilingualText& prompt,
                     std::optional<BilingualText> againPrompt = std::nullopt) const;

private:
    std::string file_;
    std::string environment_;
    std::string descriptor_;
    CLI::Option* fileOption_ = nullptr;
    CLI::Option* environmentOption_ = nullptr;
    CLI::Option* descriptorOption_ = nullptr;
};

}  // namespace quillmark::cli
