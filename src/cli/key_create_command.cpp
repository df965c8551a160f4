/*
 * Implements key create. It builds a NewKeyPair from --name and --email and checks it. It refuses
 * to replace an existing pair without --force, reads and checks the password, and then calls
 * createKeyPair with a creation stamp taken from the current time. With --force the former pair is
 * kept as backups, and when two backup paths come back the report names both.
 */
#include <clocale>
#include <ctime>
#include <memory>

#include "cli_error.h"
#include "command_line.h"
#include "exit_codes.h"
#include "key_support.h"
#include "keys/key_pair.h"
#include "message_input.h"
#include "password_source.h"
#include "printable_text.h"
#include "standard_output.h"
#include "texts/key_messages.h"

namespace quillmark::cli {
namespace {

struct KeyCreateOptions {
    std::string name;
    std::string email;
    bool force = false;
    PasswordSource password;
};

// Every refusal that needs no password happens before the prompt, so the user is never asked for a
// password for a request that fails anyway.
int runKeyCreate(const KeyCreateOptions& options, const Session& session) {
    const Language language = session.language;
    options.password.checkOneSource(language);
    NewKeyPair request;
    request.name =
        storedField(options.name, texts::nameUnrepresentable, texts::nameNotUtf8, language);
    request.email =
        storedField(options.email, texts::emailUnrepresentable, texts::emailNotUtf8, language);
    // The checks that need no password first, so nothing is asked for a request refused anyway.
    if (const auto failed = checkNewKey(request.name, request.email, "......"))
        throw UserError(*failed);
    // The key files are looked up once and passed both to the existence test and to createKeyPair,
    // so both act on the same files.
    const KeyFiles files = keyFilesOfThisRun();
    // An existing pair is refused here, before the prompt, with a hint to add --force.
    if (!options.force && keyPairExists(files)) {
        throw CliError(kRefused, std::string(texts::keyPairExists.in(language)) +
                                     std::string(texts::addForce.in(language)));
    }

    // The password read from the chosen source is checked again together with the name and email.
    request.password = SecretText(passwordToStore(
        options.password.read(language, texts::passwordPrompt, texts::passwordAgainPrompt),
        language));
    if (const auto failed = checkNewKey(request.name, request.email, request.password.view())) {
        throw UserError(*failed);
    }
    // The locale's short date and long time, as the window writes them.
    std::setlocale(LC_TIME, "");
    // The setlocale call just above makes the stamp follow the user's LC_TIME settings rather than
    // the C locale.
    request.stamp = creationStamp(std::time(nullptr));
    const CreatedKeyPair created = createKeyPair(
        request, files, options.force ? ExistingKeyPair::KeepAsBackup : ExistingKeyPair::Refuse);
    if (!session.quiet) {
        std::string report(texts::keysCreated.in(language));
        // Only a result with exactly two backups adds the line naming the former pair's kept
        // files; any other count prints just the first line.
        if (created.backups.size() == 2) {
            report +=
                "\n" + texts::formerPairKept.in(language, {printable(created.backups[0].string()),
                                                           printable(created.backups[1].string())});
        }
        printOrFail(report + "\n", language);
    }
    return kSuccess;
}

}  // namespace

Verb addKeyCreateVerb(CLI::App& key, const Session& session) {
    auto options = std::make_shared<KeyCreateOptions>();
    const Language language = session.language;
    CLI::App* app = addCommand(key, "create", texts::keyCreateDescription, texts::keyCreateUsage,
                               session, texts::keyCreateFooter);
    const std::string group(texts::optionsGroup.in(language));
    withPlaceholder(
        app->add_option("--name", options->name, std::string(texts::keyNameOption.in(language))),
        texts::namePlaceholder, session)
        ->group(group);
    withPlaceholder(
        app->add_option("--email", options->email, std::string(texts::keyEmailOption.in(language))),
        texts::addressPlaceholder, session)
        ->group(group);
    app->add_flag("--force", options->force, std::string(texts::keyCreateForceOption.in(language)))
        ->group(group);
    options->password.addTo(*app, session);
    return {app, [options, &session] { return runKeyCreate(*options, session); }, nullptr};
}

}  // namespace quillmark::cli
