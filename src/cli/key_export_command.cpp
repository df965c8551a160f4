#include <memory>
#include <system_error>

#include "cli_error.h"
#include "command_line.h"
#include "exit_codes.h"
#include "key_support.h"
#include "standard_output.h"
#include "keys/public_key_file.h"

namespace quillmark::cli {
namespace {

struct KeyExportOptions {
    std::vector<std::string> files;
    bool force = false;
};

int runKeyExport(const KeyExportOptions& options, const Session& session) {
    const int language = session.language;
    if (options.files.size() != 1) throw usageError(language, CliText::TakesOneFile, {"key export"});
    if (options.files[0].empty()) throw usageError(language, CliText::EmptyFileName, {"key export"});
    std::filesystem::path written;
    try {
        written = exportPublicKey(keyFilesOfThisRun(), options.files[0], options.force);
    } catch (const EUserError& error) {
        if (error.id() != MessageId::ExportFileExists) throw;
        throw CliError(kRefused, cliText(CliText::FileFailed, language,
                                         {withPublicKeyExtension(options.files[0]).string(), error.text(language)}) +
                                     cliText(CliText::AddForce, language));
    } catch (const std::system_error& error) {
        throw fileError(language, CliText::CannotWrite, withPublicKeyExtension(options.files[0]), error.code().value());
    }
    if (!session.quiet) {
        printOrFail(cliText(CliText::FileFailed, language, {message(MessageId::KeyExported, language), written.string()}) +
                        "\n",
                    language);
    }
    return kSuccess;
}

}  // namespace

Verb addKeyExportVerb(CLI::App& key, const Session& session) {
    auto options = std::make_shared<KeyExportOptions>();
    CLI::App* app = addCommand(key, "export", CliText::KeyExportDescription, CliText::KeyExportUsage, session);
    app->add_option("file", options->files);
    app->add_flag("--force", options->force, cliText(CliText::KeyExportForceOption, session.language))
        ->group(cliText(CliText::OptionsGroup, session.language));
    return {app, [options, &session] { return runKeyExport(*options, session); }, &options->files};
}

}  // namespace quillmark::cli
