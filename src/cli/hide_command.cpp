#include <unistd.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include "arguments.h"
#include "commands.h"
#include "exit_codes.h"
#include "archive/hk_streams.h"
#include "message/password_pipeline.h"
#include "password_source.h"
#include "io/text_encoding.h"

namespace quillmark::cli {
namespace {

constexpr const char* kHideHelp =
    "Usage: quillmark-cli hide PICTURE [-o DESTINATION] [-m MESSAGE_FILE] [password options]\n"
    "\n"
    "Hides a message in the comment of a JPEG picture, compressed and enciphered under a\n"
    "password of 6 to 80 characters. The picture's image data is left unchanged.\n"
    "\n"
    "  -o, --output DESTINATION  write a copy there (\".jpg\" is appended unless the name ends\n"
    "                            in .jpg in any case); without it PICTURE itself is rewritten\n"
    "  -m, --message-file FILE   the message, UTF-8 (\"-\" or none: standard input); one\n"
    "                            final line break is dropped\n"
    "  -h, --help                this text\n"
    "\n";

std::string readAll(std::istream& in, const std::string& name) {
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::system_error(errno, std::generic_category(), "Cannot read " + name);
    return text;
}

std::string readMessage(const std::optional<std::string>& file) {
    std::string text;
    if (!file || *file == "-") {
        if (::isatty(STDIN_FILENO)) std::cerr << "Type the message, then Ctrl-D on a line of its own:\n";
        text = readAll(std::cin, "standard input");
    } else {
        std::ifstream in(*file, std::ios::binary);
        if (!in) throw std::system_error(errno, std::generic_category(), "Cannot open " + *file);
        text = readAll(in, *file);
    }
    if (text.ends_with("\r\n")) {
        text.resize(text.size() - 2);
    } else if (text.ends_with('\n')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

int runHide(std::span<char* const> args, int language) {
    const Arguments arguments(args, {"--output", "--message-file", "--password-file", "--password-env"},
                              {"--help"}, {{"-o", "--output"}, {"-m", "--message-file"}, {"-h", "--help"}});
    if (arguments.flag("--help")) {
        std::cout << kHideHelp << kPasswordHelp;
        return kSuccess;
    }
    if (arguments.positional().size() != 1) throw UsageError("hide takes one picture");

    HideRequest request;
    request.picture = arguments.positional()[0];
    request.destinationName = arguments.value("--output").value_or("");
    // Everything that can be refused is refused before anything is written.
    request.message = storedFromUtf8(readMessage(arguments.value("--message-file")));
    request.password = "placeholder";
    if (const auto failed = checkHide(request)) throw EUserError(*failed);
    request.password = utf8ToWindows1252(readPassword(arguments, true));

    THKStreams archive;
    const HideResult result = hidePicture(request, archive);
    std::cout << hideReport(result.writtenFile.string(), result.oldSize, result.newSize, language)
              << '\n';
    return kSuccess;
}

}  // namespace quillmark::cli
