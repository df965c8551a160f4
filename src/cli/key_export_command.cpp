#include <memory>
#include <system_error>

#include "cli_error.h"
#include "command_line.h"
#include "exit_codes.h"
#include "key_support.h"
#include "keys/public_key_file.h"
#include "standard_output.h"
#include "texts/key_messages.h"

namespace quillmark::cli {
namespace {

struct KeyExportOptions {
    std::vector<std::string> files;
    bool force = false;
};

int runKeyExport(const KeyExportOptions& options, const Session& session) {
    const Language language = session.language;
    if (options.files.size() != 1) throw usageError(language, texts::takesOneFile, {"key export"});
    if (options.files[0].empty()) throw usageError(language, texts::emptyFileName, {"key export"});
    std::filesystem::path written;
    try {
        written = exportPublicKey(keyFilesOfThisRun(), options.files[0], options.force);
    } catch (const UserError& error) {
        if (error.text() != texts::exportFileExists) throw;
        throw CliError(kRefused, texts::fileFailed.in(
                                     language, {withPublicKeyExtension(options.files[0]).string(),
                                                error.in(language)}) +
                                     std::string(texts::addForce.in(language)));
    } catch (const std::system_error& error) {
        throw fileError(language, texts::cannotWrite, withPublicKeyExtension(options.files[0]),
                        error.code().value());
    }
    if (!session.quiet) {
        printOrFail(
            texts::fileFailed.in(language, {texts::keyExported.in(language), written.string()}) +
                "\n",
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
