#include <iostream>

#include "arguments.h"
#include "commands.h"
#include "exit_codes.h"
#include "archive/hk_streams.h"
#include "jpeg/jpg_comment.h"
#include "message/password_pipeline.h"
#include "password_source.h"
#include "io/text_encoding.h"

namespace quillmark::cli {
namespace {

constexpr const char* kShowHelp =
    "Usage: quillmark-cli show PICTURE [password options]\n"
    "\n"
    "Prints the message hidden in PICTURE, as UTF-8, on standard output.\n"
    "\n"
    "  -h, --help   this text\n"
    "\n";

int exitCodeFor(ShowStatus status) {
    switch (status) {
    case ShowStatus::Shown: return kSuccess;
    case ShowStatus::NoPictureOpened: return kUsageError;
    case ShowStatus::NoMessage: return kNoMessage;
    case ShowStatus::PasswordTooShort: return kRefused;
    case ShowStatus::BadPassword: return kBadPassword;
    }
    return kNoMessage;
}

}  // namespace

int runShow(std::span<char* const> args, int language) {
    const Arguments arguments(args, kPasswordOptions, {"--help"}, {{"-h", "--help"}});
    if (arguments.flag("--help")) {
        std::cout << kShowHelp << kPasswordHelp;
        return kSuccess;
    }
    if (arguments.positional().size() != 1) throw UsageError("show takes one picture");

    TJPGComment jpeg;
    jpeg.FileName = arguments.positional()[0];
    jpeg.ReadComment();
    // No password is asked for a picture without a comment.
    std::string password;
    if (!jpeg.Comment.empty()) password = utf8ToWindows1252(readPassword(arguments, false));

    THKStreams archive;
    const ShowResult result = showComment(jpeg.Comment, password, archive);
    if (result.status != ShowStatus::Shown) {
        std::cerr << "quillmark-cli: " << message(messageFor(result.status), language) << '\n';
        return exitCodeFor(result.status);
    }
    std::cout << utf8FromStored(result.message) << '\n';
    return kSuccess;
}

}  // namespace quillmark::cli
