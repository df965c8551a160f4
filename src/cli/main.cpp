#include <csignal>
#include <span>
#include <system_error>

#include "cli_error.h"
#include "command_line.h"
#include "exit_codes.h"
#include "language.h"
#include "standard_output.h"
#include "texts/messages.h"

using namespace quillmark;
using namespace quillmark::cli;

namespace {

int exitCodeFor(MessageId id) {
    switch (id) {
    case MessageId::NoMessage: return kNoMessage;
    case MessageId::BadPassword: return kBadPassword;
    case MessageId::NotAJpeg:
    case MessageId::JpegTruncated:
    case MessageId::JpegNoFrameHeader: return kNotAJpeg;
    case MessageId::NoImageOpened: return kUsageError;
    default: return kRefused;
    }
}

int fail(int code, std::string_view text) {
    printError(text);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // A file size limit then fails the write, which cleans up, instead of killing the process;
    // a reader that has gone fails the write to standard output, which is reported.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    const std::span<char* const> args(argv + 1, static_cast<std::size_t>(argc - 1));
    Session session;
    session.language = chooseLanguage(args);
    try {
        return runCommandLine(args, session);
    } catch (const CliError& error) {
        if (error.exitCode() == kUsageError) {
            return fail(kUsageError, cliText(CliText::SeeHelp, session.language, {error.what()}));
        }
        return fail(error.exitCode(), error.what());
    } catch (const EUserError& error) {
        return fail(exitCodeFor(error.id()), error.text(session.language));
    } catch (const std::system_error& error) {
        return fail(kIoError, error.what());
    } catch (const std::exception& error) {
        return fail(1, error.what());
    }
}
