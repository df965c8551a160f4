#include <clocale>
#include <ctime>
#include <memory>

#include "cli_error.h"
#include "command_line.h"
#include "exit_codes.h"
#include "key_support.h"
#include "message_input.h"
#include "password_source.h"
#include "standard_output.h"
#include "keys/key_pair.h"

namespace quillmark::cli {
namespace {

struct KeyCreateOptions {
    std::string name;
    std::string email;
    bool force = false;
    PasswordSource password;
};

int runKeyCreate(const KeyCreateOptions& options, const Session& session) {
    const int language = session.language;
    options.password.checkOneSource(language);
    NewKeyPair request;
    request.name = storedField(options.name, CliText::NameUnrepresentable, language);
    request.email = storedField(options.email, CliText::EmailUnrepresentable, language);
    // The checks that need no password first, so nothing is asked for a request refused anyway.
    if (const auto failed = checkNewKey(request.name, request.email, "......")) throw EUserError(*failed);
    const KeyFiles files = keyFilesOfThisRun();
    if (!options.force && keyPairExists(files)) {
        throw CliError(kRefused, std::string(message(MessageId::KeyPairExists, language)) +
                                     cliText(CliText::AddForce, language));
    }

    request.password = SecretText(passwordToStore(
        options.password.read(language, CliText::PasswordPrompt, CliText::PasswordAgainPrompt), language));
    if (const auto failed = checkNewKey(request.name, request.email, request.password.view())) {
        throw EUserError(*failed);
    }
    // The locale's short date and long time, as the window writes them.
    std::setlocale(LC_TIME, "");
    request.stamp = creationStamp(std::time(nullptr));
    const CreatedKeyPair created = createKeyPair(
        request, files, options.force ? ExistingKeyPair::KeepAsBackup : ExistingKeyPair::Refuse);
    if (!session.quiet) {
        std::string report(message(MessageId::KeysCreated, language));
        if (created.backups.size() == 2) {
            report += "\n" + cliText(CliText::FormerPairKept, language,
                                     {created.backups[0].string(), created.backups[1].string()});
        }
        printOrFail(report + "\n", language);
    }
    return kSuccess;
}

}  // namespace

Verb addKeyCreateVerb(CLI::App& key, const Session& session) {
    auto options = std::make_shared<KeyCreateOptions>();
    const int language = session.language;
    CLI::App* app = addCommand(key, "create", CliText::KeyCreateDescription, CliText::KeyCreateUsage, session,
                               CliText::KeyCreateFooter);
    const std::string group = cliText(CliText::OptionsGroup, language);
    withPlaceholder(app->add_option("--name", options->name, cliText(CliText::KeyNameOption, language)),
                    CliText::NamePlaceholder, session)->group(group);
    withPlaceholder(app->add_option("--email", options->email, cliText(CliText::KeyEmailOption, language)),
                    CliText::AddressPlaceholder, session)->group(group);
    app->add_flag("--force", options->force, cliText(CliText::KeyCreateForceOption, language))->group(group);
    options->password.addTo(*app, session);
    return {app, [options, &session] { return runKeyCreate(*options, session); }, nullptr};
}

}  // namespace quillmark::cli
