/*
 * Implements the info verb. For each picture named, it reads the picture's comment, classifies it
 * with inspectComment, and prints one line. That line says whether the comment is absent, plain
 * text, or a message hidden by password or by public key. A picture that fails is reported and the
 * loop moves on to the next one. The exit status is that of the first failure, or success when
 * none failed.
 */
#include <algorithm>
#include <memory>

#include "cli_error.h"
#include "command_line.h"
#include "exit_codes.h"
#include "message/password_pipeline.h"
#include "picture_input.h"
#include "standard_output.h"
#include "texts/messages.h"

namespace quillmark::cli {
namespace {

struct InfoOptions {
    std::vector<std::string> pictures;
};

// One line telling what the comment carries.
std::string describe(const std::string& picture, const PayloadInfo& info, Language language) {
    // The switch returns for the first two kinds. Both message kinds fall through to the text
    // built below, which adds either the archive size or a not-enciphered note.
    switch (info.kind) {
    case PayloadInfo::Kind::None: return texts::infoNoComment.in(language, {picture});
    case PayloadInfo::Kind::PlainText:
        return texts::infoPlainText.in(language, {picture, groupThousands(info.commentSize, ",")});
    case PayloadInfo::Kind::Password:
    case PayloadInfo::Kind::PublicKey: break;
    }
    const BilingualText& mode = info.kind == PayloadInfo::Kind::Password
                                    ? texts::infoPasswordMessage
                                    : texts::infoPublicKeyMessage;
    const std::string size = groupThousands(info.archiveSize, ",");
    return mode.in(language, {picture}) +
           (info.encrypted ? texts::infoArchive : texts::infoNotEnciphered).in(language, {size});
}

int runInfo(const InfoOptions& options, const Session& session) {
    const Language language = session.language;
    if (options.pictures.empty()) throw usageError(language, texts::takesPictures, {"info"});
    // Standard input can be read only once, so "-" may appear at most once among the pictures; a
    // single "-" is allowed.
    if (std::count(options.pictures.begin(), options.pictures.end(), "-") > 1) {
        throw usageError(language, texts::standardInputTwice);
    }
    int status = kSuccess;
    for (const std::string& name : options.pictures) {
        std::string line;
        try {
            // Opening, reading and describing share one try, so any failure skips only this
            // picture's line.
            PictureInput picture(name, language);
            picture.spool();
            line = describe(picture.displayName(), inspectComment(picture.readComment()), language);
        } catch (...) {
            const int failed = reportCurrentError(language);
            // Only the first failure's exit code is kept; every later failure is still reported on
            // its own.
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
    CLI::App* app = addCommand(root, "info", texts::infoDescription, texts::infoUsage, session,
                               texts::infoFooter);
    app->add_option("pictures", options->pictures);
    return {app, [options, &session] { return runInfo(*options, session); }, &options->pictures};
}

}  // namespace quillmark::cli
