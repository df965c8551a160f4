#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli_texts.h"
#include "help_texts.h"
#include "texts/messages.h"

namespace quillmark::cli {

// What every command sees of the run.
struct Session {
    Language language = Language::English;
    bool quiet = false;  // --quiet: no report on success, no notice on standard error
};

// A command that runs: its CLI11 sub-command, what running it does (returning the exit status),
// and its operand list, to which the arguments after "--" are added (null when it takes none).
struct Verb {
    CLI::App* app = nullptr;
    std::function<int()> run;
    std::vector<std::string>* operands = nullptr;
};

// Adds the sub-command name to parent, worded in the session's language: description, usage
// line, optional footer, -h/--help. The options of the program (--lang, --quiet) stay accepted
// after it.
CLI::App* addCommand(CLI::App& parent, const std::string& name, const BilingualText& description,
                     const BilingualText& usage, const Session& session,
                     std::optional<BilingualText> footer = std::nullopt);

// Gives option the placeholder text shown in the help ("FILE", "FICHIER"...).
CLI::Option* withPlaceholder(CLI::Option* option, const BilingualText& placeholder,
                             const Session& session);

// The commands, one file each.
Verb addHideVerb(CLI::App& root, const Session& session);
Verb addShowVerb(CLI::App& root, const Session& session);
Verb addInfoVerb(CLI::App& root, const Session& session);
Verb addKeyCreateVerb(CLI::App& key, const Session& session);
Verb addKeyExportVerb(CLI::App& key, const Session& session);
Verb addKeyImportVerb(CLI::App& key, const Session& session);
Verb addKeyListVerb(CLI::App& key, const Session& session);
Verb addKeyDeleteVerb(CLI::App& key, const Session& session);

// Parses args (without the program name) and runs the command they name. Returns the exit
// status; failures escape as CliError, UserError or std::system_error.
int runCommandLine(std::span<char* const> args, Session& session);

}  // namespace quillmark::cli
