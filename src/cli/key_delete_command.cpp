#include <fcntl.h>

#include <memory>

#include "cli_error.h"
#include "command_line.h"
#include "exit_codes.h"
#include "key_support.h"
#include "standard_output.h"
#include "terminal_prompt.h"
#include "io/atomic_file.h"
#include "io/text_encoding.h"
#include "keys/key_store.h"

namespace quillmark::cli {
namespace {

struct KeyDeleteOptions {
    std::vector<std::string> selections;
    bool yes = false;
};

bool confirmed(const PublicKeyEntry& entry, int language) {
    const UniqueFd tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!tty) throw usageError(language, CliText::DeleteNeedsTerminal);
    const std::string question = cliText(CliText::DeleteQuestion, language,
                                         {utf8FromStored(entry.name), utf8FromStored(entry.email)});
    const std::string answer = readLine(tty.get(), question).value_or("");
    // English and French answers alike.
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "o" || answer == "O" || answer == "oui";
}

int runKeyDelete(const KeyDeleteOptions& options, const Session& session) {
    const int language = session.language;
    if (options.selections.size() != 1) throw usageError(language, CliText::TakesOneEntry, {"key delete"});
    const KeyFiles files = keyFilesOfThisRun();
    const std::vector<PublicKeyEntry> entries = loadKeyStore(files.store);
    const PublicKeyEntry entry = selectEntry(entries, options.selections[0], language);
    if (!options.yes && !confirmed(entry, language)) {
        printError(cliText(CliText::NothingDeleted, language));
        return kRefused;
    }
    deletePublicKey(entry, files.store);
    if (!session.quiet) {
        printOrFail(cliText(CliText::KeyDeleted, language, {utf8FromStored(entry.name), utf8FromStored(entry.email)}) + "\n",
                    language);
    }
    return kSuccess;
}

}  // namespace

Verb addKeyDeleteVerb(CLI::App& key, const Session& session) {
    auto options = std::make_shared<KeyDeleteOptions>();
    CLI::App* app = addCommand(key, "delete", CliText::KeyDeleteDescription, CliText::KeyDeleteUsage, session);
    app->add_option("entry", options->selections);
    app->add_flag("-y,--yes", options->yes, cliText(CliText::KeyDeleteYesOption, session.language))
        ->group(cliText(CliText::OptionsGroup, session.language));
    return {app, [options, &session] { return runKeyDelete(*options, session); }, &options->selections};
}

}  // namespace quillmark::cli
