/*
 * Implements key export. It reads the user's own public key through readOwnPublicKey and writes it
 * either to standard output as the key file's text, or to a .pkey file chosen by targetOf. An
 * existing target is refused with kRefused and a hint to use --force. Read and write failures
 * become file errors naming the file involved.
 */
#include <memory>
#include <system_error>

#include "cli_error.h"
#include "command_line.h"
#include "exit_codes.h"
#include "io/text_encoding.h"
#include "key_support.h"
#include "keys/public_key_file.h"
#include "printable_text.h"
#include "standard_output.h"
#include "texts/key_messages.h"

namespace quillmark::cli {
namespace {

struct KeyExportOptions {
    std::vector<std::string> files;
    bool force = false;
};

// Where the key goes: into a folder (a name ending in "/", or "." or "..") under the name made
// from its owner's, as the window proposes it; else the file named, ".pkey" appended (so that
// "friend" is friend.pkey even beside a folder "friend").
std::filesystem::path targetOf(const std::string& file, const PublicKeyEntry& entry) {
    // exportFileName gives the name in stored form, so it is converted to UTF-8 before becoming a
    // path.
    if (file.ends_with('/') || file == "." || file == "..")
        return std::filesystem::path(file) / utf8FromStored(exportFileName(entry.name));
    return withPublicKeyExtension(file);
}

int runKeyExport(const KeyExportOptions& options, const Session& session) {
    const Language language = session.language;
    // Exactly one file argument; an empty one is refused next, before the key is read.
    if (options.files.size() != 1) throw usageError(language, texts::takesOneFile, {"key export"});
    const std::string& file = options.files[0];
    if (file.empty()) throw usageError(language, texts::emptyFileName, {"key export"});
    const KeyFiles files = keyFilesOfThisRun();
    OwnPublicKey own;
    try {
        own = readOwnPublicKey(files);
    } catch (const std::system_error& error) {
        // A read failure names the personal key file.
        throw fileError(language, texts::cannotRead, printable(files.personalKeys.string()),
                        error.code().value());
    }
    // "-": the key file's bytes are the output, with no report beside them.
    if (file == "-") {
        printOrFail(own.fileText, language);
        return kSuccess;
    }
    const std::filesystem::path target = targetOf(file, own.entry);
    const std::string shownTarget = printable(target.string());
    try {
        writeExportedPublicKey(own, target, options.force);
    } catch (const UserError& error) {
        // Only the already-exists error becomes a refusal with the --force hint; any other
        // UserError propagates unchanged.
        if (error.text() != texts::exportFileExists) throw;
        throw CliError(kRefused,
                       texts::fileFailed.in(language, {shownTarget, error.text().in(language)}) +
                           std::string(texts::addForce.in(language)));
    } catch (const std::system_error& error) {
        throw fileError(language, texts::cannotWrite, shownTarget, error.code().value());
    }
    if (!session.quiet) {
        // The fileFailed text is filled here with the success text first and the target second,
        // the reverse of its use in the refusal above.
        printOrFail(
            texts::fileFailed.in(language, {texts::keyExported.in(language), shownTarget}) + "\n",
            language);
    }
    return kSuccess;
}

}  // namespace

Verb addKeyExportVerb(CLI::App& key, const Session& session) {
    auto options = std::make_shared<KeyExportOptions>();
    CLI::App* app =
        addCommand(key, "export", texts::keyExportDescription, texts::keyExportUsage, session);
    app->add_option("file", options->files);
    app->add_flag("--force", options->force,
                  std::string(texts::keyExportForceOption.in(session.language)))
        ->group(std::string(texts::optionsGroup.in(session.language)));
    return {app, [options, &session] { return runKeyExport(*options, session); }, &options->files};
}

}  // namespace quillmark::cli
