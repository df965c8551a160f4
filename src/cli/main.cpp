#include <csignal>
#include <cstring>
#include <iostream>
#include <span>
#include <string_view>
#include <system_error>

#include "arguments.h"
#include "commands.h"
#include "exit_codes.h"
#include "io/termination_cleanup.h"
#include "texts/messages.h"

using namespace quillmark;
using namespace quillmark::cli;

namespace {

constexpr const char* kHelp =
    "Usage: quillmark-cli [--lang en|fr] COMMAND [options]\n"
    "\n"
    "Hides a text message in a JPEG picture's comment, compressed and enciphered under a\n"
    "password, and shows it back.\n"
    "\n"
    "Commands:\n"
    "  hide PICTURE   hide a message (read from a file or standard input)\n"
    "  show PICTURE   print the hidden message\n"
    "  info PICTURE   tell whether the picture carries a message\n"
    "Run quillmark-cli COMMAND --help for a command's options.\n"
    "\n"
    "  --lang en|fr   language of the messages (English by default)\n"
    "\n"
    "Exit status: 0 done, 2 usage error, 3 no message, 4 bad password, 5 input/output error,\n"
    "6 not a JPEG picture, 7 input refused.\n";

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
    std::cerr << "quillmark-cli: " << text << '\n';
    return code;
}

int run(std::span<char* const> args, int& language) {
    while (!args.empty() && std::string_view(args[0]).starts_with("--lang")) {
        std::string_view value = args[0];
        if (value.starts_with("--lang=")) {
            value.remove_prefix(7);
            args = args.subspan(1);
        } else if (value == "--lang" && args.size() > 1) {
            value = args[1];
            args = args.subspan(2);
        } else {
            throw UsageError("option --lang needs a value");
        }
        if (value != "en" && value != "fr") throw UsageError("--lang takes en or fr");
        language = value == "en" ? kEnglish : kFrench;
    }
    if (args.empty()) {
        std::cerr << kHelp;
        return kUsageError;
    }
    const std::string_view verb = args[0];
    const auto rest = args.subspan(1);
    if (verb == "--help" || verb == "-h" || verb == "help") {
        std::cout << kHelp;
        return kSuccess;
    }
    if (verb == "hide") return runHide(rest, language);
    if (verb == "show") return runShow(rest, language);
    if (verb == "info") return runInfo(rest, language);
    throw UsageError("unknown command " + std::string(verb));
}

}  // namespace

int main(int argc, char** argv) {
    // A file size limit then fails the write, which cleans up, instead of killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
    removeTemporariesOnTermination();
    int language = kEnglish;
    try {
        return run(std::span<char* const>(argv + 1, static_cast<std::size_t>(argc - 1)), language);
    } catch (const UsageError& error) {
        return fail(kUsageError, std::string(error.what()) + " (see quillmark-cli --help)");
    } catch (const EUserError& error) {
        return fail(exitCodeFor(error.id()), error.text(language));
    } catch (const std::system_error& error) {
        return fail(kIoError, error.what());
    } catch (const std::exception& error) {
        return fail(1, error.what());
    }
}
