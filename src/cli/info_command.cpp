#include <iostream>

#include "arguments.h"
#include "commands.h"
#include "exit_codes.h"
#include "jpeg/jpg_comment.h"
#include "message/password_pipeline.h"

namespace quillmark::cli {
namespace {

constexpr const char* kInfoHelp =
    "Usage: quillmark-cli info PICTURE\n"
    "\n"
    "Tells whether PICTURE carries a hidden message, in which mode and how large, without a\n"
    "password. Reads only the picture's headers. Exit status 0 when it carries a message,\n"
    "3 when it does not.\n"
    "\n"
    "  -h, --help   this text\n";

const char* describe(PayloadInfo::Kind kind) {
    switch (kind) {
    case PayloadInfo::Kind::None: return "no (no comment)";
    case PayloadInfo::Kind::PlainText: return "no (the comment is ordinary text)";
    case PayloadInfo::Kind::Password: return "yes, password mode";
    case PayloadInfo::Kind::PublicKey: return "yes, public-key mode";
    }
    return "?";
}

}  // namespace

int runInfo(std::span<char* const> args, int) {
    const Arguments arguments(args, {}, {"--help"}, {{"-h", "--help"}});
    if (arguments.flag("--help")) {
        std::cout << kInfoHelp;
        return kSuccess;
    }
    if (arguments.positional().size() != 1) throw UsageError("info takes one picture");

    TJPGComment jpeg;
    jpeg.FileName = arguments.positional()[0];
    jpeg.ReadComment();
    const PayloadInfo info = inspectComment(jpeg.Comment);
    const bool carries = info.kind == PayloadInfo::Kind::Password ||
                         info.kind == PayloadInfo::Kind::PublicKey;
    std::cout << "picture: " << jpeg.FileName.string() << '\n'
              << "message: " << describe(info.kind) << '\n'
              << "comment: " << info.commentSize << " bytes\n";
    if (carries) {
        std::cout << "archive: " << info.archiveSize << " bytes, "
                  << (info.compressed ? "compressed" : "not compressed") << ", "
                  << (info.encrypted ? "enciphered" : "NOT enciphered") << '\n';
    }
    return carries ? kSuccess : kNoMessage;
}

}  // namespace quillmark::cli
