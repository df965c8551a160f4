#include <csignal>
#include <span>

#include "cli_error.h"
#include "command_line.h"
#include "io/termination_cleanup.h"
#include "language.h"

using namespace quillmark::cli;

int main(int argc, char** argv) {
    // A file size limit then fails the write, which cleans up, instead of killing the process;
    // a reader that has gone fails the write to standard output, which is reported.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    quillmark::removeTemporariesOnTermination();
    const std::span<char* const> args(argv + 1, static_cast<std::size_t>(argc - 1));
    Session session;
    session.language = chooseLanguage(args);
    try {
        return runCommandLine(args, session);
    } catch (...) {
        return reportCurrentError(session.language);
    }
}
