#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "cli_texts.h"
#include "texts/messages.h"

namespace quillmark::cli {

// A failure of the command line, already worded in the user's language, with its exit status.
class CliError : public std::runtime_error {
public:
    CliError(int exitCode, std::string text)
        : std::runtime_error(std::move(text)), exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }

private:
    int exitCode_;
};

// A usage error (exit 2): text with its arguments, in language.
CliError usageError(Language language, const BilingualText& text,
                    std::initializer_list<std::string_view> arguments = {});

// Why a file operation failed, from its errno value, in language.
std::string reasonText(int error, Language language);

// "cannot open FILE: reason" and the like (what is CannotOpen, CannotRead or CannotWrite), exit 5.
CliError fileError(Language language, const BilingualText& what, const std::filesystem::path& file,
                   int error);

// The exit status of a user error of the core.
int exitCodeFor(const BilingualText& text);

// Inside a catch block: prints the failure being handled on standard error, in language, and
// returns its exit status (usage errors point to the help).
int reportCurrentError(Language language);

}  // namespace quillmark::cli
