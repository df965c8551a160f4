/*
 * Implements key delete. One selection picks an entry from the key store, and the user confirms on
 * the terminal unless -y is given. deletePublicKey then removes the entry from the store file.
 * Declining prints a notice and exits with kRefused, leaving the store untouched.
 */
#include <fcntl.h>

#include <memory>

#include "cli_error.h"
#include "command_line.h"
#include "exit_codes.h"
#include "io/atomic_file.h"
#include "key_support.h"
#include "keys/key_store.h"
#include "standard_output.h"
#include "terminal_prompt.h"

namespace quillmark::cli {
namespace {

struct KeyDeleteOptions {
    std::vector<std::string> selections;
    bool yes = false;
};

bool confirmed(const PublicKeyEntry& entry, Language language) {
    // The question is asked on the controlling terminal even when standard input is redirected.
    // Without a terminal the command is refused, and -y skips this step.
    const UniqueFd tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!tty) throw usageError(language, texts::deleteNeedsTerminal);
    const std::string question =
        texts::deleteQuestion.in(language, {shownField(entry.name), shownField(entry.email)});
    // A read that yields no line counts as an empty answer, and an empty answer means no.
    const std::string answer = readLine(tty.get(), question).value_or("");
    // English and French answers alike.
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "o" || answer == "O" ||
           answer == "oui";
}

int runKeyDelete(const KeyDeleteOptions& options, const Session& session) {
    const Language language = session.language;
    // Exactly one entry per run; none, or several, is a usage error.
    if (options.selections.size() != 1)
        throw usageError(language, texts::takesOneEntry, {"key delete"});
    const KeyFiles files = keyFilesOfThisRun();
    const std::vector<PublicKeyEntry> entries = loadStoreOfThisRun(files, language);
    const PublicKeyEntry entry = selectEntry(entries, options.selections[0], language);
    if (!options.yes && !confirmed(entry, language)) {
        printError(std::string(texts::nothingDeleted.in(language)));
        return kRefused;
    }
    // The entry removed is the one shown in the confirmation question.
    deletePublicKey(entry, files.store);
    if (!session.quiet) {
        printOrFail(
            texts::keyDeleted.in(language, {shownField(entry.name), shownField(entry.email)}) +
                "\n",
            language);
    }
    return kSuccess;
}

}  // namespace

Verb addKeyDeleteVerb(CLI::App& key, const Session& session) {
    auto options = std::make_shared<KeyDeleteOptions>();
    CLI::App* app =
        addCommand(key, "delete", texts::keyDeleteDescription, texts::keyDeleteUsage, session);
    app->add_option("entry", options->selections);
    app->add_flag("-y,--yes", options->yes,
                  std::string(texts::keyDeleteYesOption.in(session.language)))
        ->group(std::string(texts::optionsGroup.in(session.language)));
    return {app, [options, &session] { return runKeyDelete(*options, session); },
            &options->selections};
}

}  // namespace quillmark::cli
