#include <algorithm>
#include <memory>

#include "cli_error.h"
#include "command_line.h"
#include "exit_codes.h"
#include "standard_output.h"
#include "picture_input.h"
#include "message/password_pipeline.h"
#include "texts/messages.h"

namespace quillmark::cli {
namespace {

struct InfoOptions {
    std::vector<std::string> pictures;
};

// One line telling what the comment carries.
std::string describe(const std::string& picture, const PayloadInfo& info, int language) {
    switch (info.kind) {
    case PayloadInfo::Kind::None: return cliText(CliText::InfoNoComment, language, {picture});
    case PayloadInfo::Kind::PlainText:
        return cliText(CliText::InfoPlainText, language, {picture, groupThousands(info.commentSize, ",")});
    case PayloadInfo::Kind::Password:
    case PayloadInfo::Kind::PublicKey: break;
    }
    const CliText mode = info.kind == PayloadInfo::Kind::Password ? CliText::InfoPasswordMessage
                                                                   : CliText::InfoPublicKeyMessage;
    const std::string size = groupThousands(info.archiveSize, ",");
    return cliText(mode, language, {picture}) +
           cliText(info.encrypted ? CliText::InfoArchive : CliText::InfoNotEnciphered, language, {size});
}

int runInfo(const InfoOptions& options, const Session& session) {
    const int language = session.language;
    if (options.pictures.empty()) throw usageError(language, CliText::TakesPictures, {"info"});
    if (std::count(options.pictures.begin(), options.pictures.end(), "-") > 1) {
        throw usageError(language, CliText::StandardInputTwice);
    }
    int status = kSuccess;
    for (const std::string& name : options.pictures) {
        std::string line;
        try {
            PictureInput picture(name, language);
            picture.spool();
            line = describe(picture.displayName(), inspectComment(picture.readComment()), language);
        } catch (...) {
            const int failed = reportCurrentError(language);
            if (status == kSuccess) status = failed;
            continue;
        }
        // Standard output failing ends the run: no later line could be printed either.
        printOrFail(line + "\n", language);
    }
    return status;
}

}  // namespace

Verb addInfoVerb(CLI::App& root, const Session& session) {
    auto options = std::make_shared<InfoOptions>();
    CLI::App* app = addCommand(root, "info", CliText::InfoDescription, CliText::InfoUsage, session,
                               CliText::InfoFooter);
    app->add_option("pictures", options->pictures);
    return {app, [options, &session] { return runInfo(*options, session); }, &options->pictures};
}

}  // namespace quillmark::cli
