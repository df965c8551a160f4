#include <unistd.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "cli_error.h"
#include "command_line.h"
#include "exit_codes.h"
#include "password_source.h"
#include "standard_output.h"
#include "archive/hk_streams.h"
#include "io/text_encoding.h"
#include "message/password_pipeline.h"

namespace quillmark::cli {
namespace {

struct HideOptions {
    std::vector<std::string> pictures;
    std::string output;
    std::string messageFile;
    bool force = false;
    PasswordSource password;
    CLI::Option* outputOption = nullptr;
};

std::string readMessage(const std::string& file, int language) {
    std::string text;
    if (file.empty() || file == "-") {
        if (::isatty(STDIN_FILENO)) writeStandardError(cliText(CliText::MessagePrompt, language) + "\n");
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw fileError(language, CliText::CannotOpen, file, errno);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (text.ends_with("\r\n")) {
        text.resize(text.size() - 2);
    } else if (text.ends_with('\n')) {
        text.pop_back();
    }
    return text;
}

int runHide(const HideOptions& options, const Session& session) {
    const int language = session.language;
    if (options.pictures.size() != 1) throw usageError(language, CliText::TakesOnePicture, {"hide"});
    options.password.checkOneSource(language);

    HideRequest request;
    request.picture = options.pictures[0];
    request.destinationName = options.output;
    // Everything that can be refused is refused before anything is written.
    request.message = storedFromUtf8(readMessage(options.messageFile, language));
    request.password = "placeholder";
    if (const auto failed = checkHide(request)) throw EUserError(*failed);
    request.password = utf8ToWindows1252(options.password.read(language, CliText::PasswordPrompt,
                                                               CliText::PasswordAgainPrompt));

    THKStreams archive;
    const HideResult result = hidePicture(request, archive);
    if (!session.quiet) {
        printOrFail(hideReport(result.writtenFile.string(), result.oldSize, result.newSize, language) + "\n",
                    language);
    }
    return kSuccess;
}

}  // namespace

Verb addHideVerb(CLI::App& root, const Session& session) {
    auto options = std::make_shared<HideOptions>();
    const int language = session.language;
    CLI::App* app = addCommand(root, "hide", CliText::HideDescription, CliText::HideUsage, session,
                               CliText::HideFooter);
    const std::string group = cliText(CliText::OptionsGroup, language);
    app->add_option("picture", options->pictures);
    options->outputOption = withPlaceholder(
        app->add_option("-o,--output", options->output, cliText(CliText::HideOutputOption, language)),
        CliText::FilePlaceholder, session)->group(group);
    withPlaceholder(app->add_option("-m,--message-file", options->messageFile,
                                    cliText(CliText::HideMessageOption, language)),
                    CliText::FilePlaceholder, session)->group(group);
    app->add_flag("--force", options->force, cliText(CliText::HideForceOption, language))->group(group);
    options->password.addTo(*app, session);
    return {app, [options, &session] { return runHide(*options, session); }, &options->pictures};
}

}  // namespace quillmark::cli
