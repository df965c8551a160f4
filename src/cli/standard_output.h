#pragma once

#include <string_view>

#include "texts/language.h"

namespace quillmark::cli {

// Writes all of bytes to standard output. Returns 0, or the errno value of the failed write
// (a full disk, a closed pipe: SIGPIPE is ignored so the failure comes back here).
int writeStandardOutput(std::string_view bytes);

// writeStandardOutput, throwing CliError (exit 5, "cannot write to standard output") on failure.
void printOrFail(std::string_view bytes, Language language);

// Writes "quillmark-cli: " and line to standard error; failures there have nowhere to be reported.
void printError(std::string_view line);
// Writes text to standard error as it stands.
void writeStandardError(std::string_view text);

}  // namespace quillmark::cli
