#include <memory>
#include <system_error>

#include "cli_error.h"
#include "command_line.h"
#include "exit_codes.h"
#include "key_support.h"
#include "standard_output.h"
#include "keys/key_store.h"

namespace quillmark::cli {
namespace {

struct KeyImportOptions {
    std::vector<std::string> files;
};

int runKeyImport(const KeyImportOptions& options, const Session& session) {
    const int language = session.language;
    if (options.files.empty()) throw usageError(language, CliText::TakesFiles, {"key import"});
    const KeyFiles keyFiles = keyFilesOfThisRun();
    int status = kSuccess;
    // Every file is tried and reported; the status is that of the first failure.
    for (const std::string& file : options.files) {
        try {
            const PublicKeyEntry entry = importPublicKey(file, keyFiles.store);
            if (!session.quiet) {
                printOrFail(cliText(CliText::FileFailed, language, {file, std::string(message(MessageId::KeyArchived, language))}) +
                                " (" + ownerOf(entry) + ")\n",
                            language);
            }
        } catch (const EUserError& error) {
            // The store's own errors do not name the file tried.
            printError(error.detail().empty() ? cliText(CliText::FileFailed, language, {file, error.text(language)})
                                              : error.text(language));
            if (status == kSuccess) status = exitCodeFor(error.id());
        } catch (const std::system_error& error) {
            printError(fileError(language, CliText::CannotWrite, keyFiles.store, error.code().value()).what());
            if (status == kSuccess) status = kIoError;
        }
    }
    return status;
}

}  // namespace

Verb addKeyImportVerb(CLI::App& key, const Session& session) {
    auto options = std::make_shared<KeyImportOptions>();
    CLI::App* app = addCommand(key, "import", CliText::KeyImportDescription, CliText::KeyImportUsage, session);
    app->add_option("files", options->files);
    return {app, [options, &session] { return runKeyImport(*options, session); }, &options->files};
}

}  // namespace quillmark::cli
