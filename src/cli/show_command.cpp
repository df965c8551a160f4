#include <unistd.h>

#include <memory>

#include "cli_error.h"
#include "command_line.h"
#include "exit_codes.h"
#include "io/text_encoding.h"
#include "key_support.h"
#include "message/password_pipeline.h"
#include "message/public_key_pipeline.h"
#include "message_input.h"
#include "password_source.h"
#include "picture_input.h"
#include "printable_text.h"
#include "standard_output.h"

namespace quillmark::cli {
namespace {

struct ShowOptions {
    std::vector<std::string> pictures;
    PasswordSource password;
};

int runShow(const ShowOptions& options, const Session& session) {
    const Language language = session.language;
    if (options.pictures.size() != 1) throw usageError(language, texts::takesOnePicture, {"show"});
    options.password.checkOneSource(language);
    if (options.pictures[0] == "-" && options.password.readsStandardInput()) {
        throw usageError(language, texts::standardInputTwice);
    }

    PictureInput picture(options.pictures[0], language);
    picture.spool();
    const std::string comment = picture.readComment();
    // No password is asked for a picture without a message; a message hidden for a public key
    // asks for the password of the user's key pair.
    const PayloadKind kind = inspectComment(comment).kind;
    if (kind != PayloadKind::Password && kind != PayloadKind::PublicKey) {
        throw UserError(texts::noMessage);
    }
    const bool publicKey = kind == PayloadKind::PublicKey;
    const std::string password =
        passwordToStore(options.password.read(
                            language, publicKey ? texts::keyPasswordPrompt : texts::passwordPrompt),
                        language);

    const ShowResult result = publicKey
                                  ? showPublicKeyComment(comment, password, keyFilesOfThisRun())
                                  : showComment(comment, password);
    if (result.status != ShowStatus::Shown) {
        throw UserError(messageFor(result.status));
    }
    // Whoever wrote an unenciphered message could have written anything: said even with --quiet.
    if (result.notEnciphered) printError(texts::notEnciphered.in(language));
    // A terminal would act on the message's control characters: it gets them made visible.
    const std::string text = utf8FromStored(result.message);
    printOrFail((::isatty(STDOUT_FILENO) ? printableLines(text) : text) + "\n", language);
    return kSuccess;
}

}  // namespace

Verb addShowVerb(CLI::App& root, const Session& session) {
    auto options = std::make_shared<ShowOptions>();
    CLI::App* app = addCommand(root, "show", texts::showDescription, texts::showUsage, session,
                               texts::showFooter);
    app->add_option("picture", options->pictures);
    options->password.addTo(*app, session);
    return {app, [options, &session] { return runShow(*options, session); }, &options->pictures};
}

}  // namespace quillmark::cli
