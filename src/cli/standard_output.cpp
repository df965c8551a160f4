/*
 * Writes whole byte strings to standard output or standard error with writeAll. Only printOrFail
 * turns a failed write into an error, a CliError with kIoError and a localised reason; the
 * standard-error writers drop the result.
 */
#include "standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "cli_error.h"
#include "descriptor_io.h"
#include "exit_codes.h"

namespace quillmark::cli {
int writeStandardOutput(std::string_view bytes) { return writeAll(STDOUT_FILENO, bytes); }

void printOrFail(std::string_view bytes, Language language) {
    // A non-zero result is the errno value of the failed write, and reasonText turns it into the
    // text of the message.
    if (const int error = writeStandardOutput(bytes)) {
        throw CliError(kIoError,
                       texts::outputNotWritten.in(language, {reasonText(error, language)}));
    }
}

void printError(std::string_view line) {
    const std::string text = "quillmark-cli: " + std::string(line) + "\n";
    (void)writeAll(STDERR_FILENO, text);
}

void writeStandardError(std::string_view text) { (void)writeAll(STDERR_FILENO, text); }

}  // namespace quillmark::cli
