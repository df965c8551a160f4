#include "standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "cli_error.h"
#include "exit_codes.h"

namespace quillmark::cli {
namespace {

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

}  // namespace

int writeStandardOutput(std::string_view bytes) { return writeAll(STDOUT_FILENO, bytes); }

void printOrFail(std::string_view bytes, int language) {
    if (const int error = writeStandardOutput(bytes)) {
        throw CliError(kIoError, cliText(CliText::OutputNotWritten, language, {reasonText(error, language)}));
    }
}

void printError(std::string_view line) {
    const std::string text = "quillmark-cli: " + std::string(line) + "\n";
    (void)writeAll(STDERR_FILENO, text);
}

void writeStandardError(std::string_view text) { (void)writeAll(STDERR_FILENO, text); }

}  // namespace quillmark::cli
