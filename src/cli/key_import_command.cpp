#include <memory>
#include <system_error>

#include "cli_error.h"
#include "command_line.h"
#include "exit_codes.h"
#include "key_support.h"
#include "keys/key_store.h"
#include "standard_output.h"
#include "texts/key_messages.h"

namespace quillmark::cli {
namespace {

struct KeyImportOptions {
    std::vector<std::string> files;
};

int runKeyImport(const KeyImportOptions& options, const Session& session) {
    const Language language = session.language;
    if (options.files.empty()) throw usageError(language, texts::takesFiles, {"key import"});
    const KeyFiles keyFiles = keyFilesOfThisRun();
    int status = kSuccess;
    // Every file is tried and reported; the status is that of the first failure.
    for (const std::string& file : options.files) {
        try {
            const PublicKeyEntry entry = importPublicKey(file, keyFiles.store);
            if (!session.quiet) {
                printOrFail(
                    texts::fileFailed.in(language, {file, texts::keyArchived.in(language)}) + " (" +
                        ownerOf(entry) + ")\n",
                    language);
            }
        } catch (const UserError& error) {
            // The store's own errors do not name the file tried.
            printError(error.detail().empty()
                           ? texts::fileFailed.in(language, {file, error.in(language)})
                           : error.in(language));
            if (status == kSuccess) status = exitCodeFor(error.text());
        } catch (const std::system_error& error) {
            printError(fileError(language, texts::cannotWrite, keyFiles.store, error.code().value())
                           .what());
            if (status == kSuccess) status = kIoError;
        }
    }
    return status;
}

}  // namespace

Verb addKeyImportVerb(CLI::App& key, const Session& session) {
    auto options = std::make_shared<KeyImportOptions>();
    CLI::App* app =
        addCommand(key, "import", texts::keyImportDescription, texts::keyImportUsage, session);
    app->add_option("files", options->files);
    return {app, [options, &session] { return runKeyImport(*options, session); }, &options->files};
}

}  // namespace quillmark::cli
