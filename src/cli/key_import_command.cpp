#include <unistd.h>

#include <memory>
#include <system_error>

#include "cli_error.h"
#include "command_line.h"
#include "exit_codes.h"
#include "key_support.h"
#include "keys/key_store.h"
#include "keys/key_text.h"
#include "printable_text.h"
#include "standard_output.h"
#include "texts/key_messages.h"

namespace quillmark::cli {
namespace {

struct KeyImportOptions {
    std::vector<std::string> files;
};

// The entry of a .pkey file; "-" is standard input. Throws readPublicKeyFile's errors, and
// CliError (exit 5) when the file cannot be read.
PublicKeyEntry readImported(const std::string& file, const std::string& shown, Language language) {
    try {
        if (file == "-") return parsePublicKeyFile(readKeyFileText(STDIN_FILENO, shown), shown);
        return readPublicKeyFile(file);
    } catch (const std::system_error& error) {
        throw fileError(language, texts::cannotRead, shown, error.code().value());
    }
}

int runKeyImport(const KeyImportOptions& options, const Session& session) {
    const Language language = session.language;
    if (options.files.empty()) throw usageError(language, texts::takesFiles, {"key import"});
    const KeyFiles keyFiles = keyFilesOfThisRun();
    // A store that cannot be read is reported once, before any file.
    (void)loadStoreOfThisRun(keyFiles, language);
    int status = kSuccess;
    const auto failed = [&](const std::string& line, int exitCode) {
        printError(line);
        if (status == kSuccess) status = exitCode;
    };
    // Every file is tried and reported; the status is that of the first failure.
    for (const std::string& file : options.files) {
        const std::string shown =
            file == "-" ? std::string(texts::standardInputName.in(language)) : printable(file);
        try {
            const PublicKeyEntry entry =
                addPublicKey(readImported(file, shown, language), keyFiles.store);
            if (!session.quiet) {
                printOrFail(
                    texts::fileFailed.in(language, {shown, texts::keyArchived.in(language)}) +
                        " (" + ownerOf(entry) + ")\n",
                    language);
            }
        } catch (const CliError& error) {
            failed(error.what(), error.exitCode());
        } catch (const UserError& error) {
            // The file's own errors name it first; the store's name the store.
            const bool aboutTheStore = error.detail() == keyFiles.store.string();
            failed(aboutTheStore
                       ? error.in(language)
                       : texts::fileFailed.in(language, {shown, error.text().in(language)}),
                   exitCodeFor(error.text()));
        } catch (const std::system_error& error) {
            failed(fileError(language, texts::cannotWrite, printable(keyFiles.store.string()),
                             error.code().value())
                       .what(),
                   kIoError);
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
