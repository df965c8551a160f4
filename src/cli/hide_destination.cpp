#include "hide_destination.h"

#include <sys/stat.h>

#include "cli_error.h"
#include "exit_codes.h"
#include "message/password_pipeline.h"
#include "picture_input.h"

namespace quillmark::cli {

HideDestination resolveDestination(const std::optional<std::string>& output,
                                   const PictureInput& picture, bool force, Language language) {
    if (!output) {
        if (picture.isStandardInput())
            throw usageError(language, texts::standardInputPictureNeedsOutput);
        if (!picture.isRegularFile())
            throw usageError(language, texts::notRegularForInPlace, {picture.displayName()});
        return {};
    }
    if (output->empty()) throw usageError(language, texts::emptyOutput);
    if (*output == "-") return {HideDestination::Kind::StandardOutput, {}};

    std::filesystem::path name = *output;
    struct stat info {};
    const bool folder =
        output->ends_with('/') || (::stat(output->c_str(), &info) == 0 && S_ISDIR(info.st_mode));
    if (folder) {
        if (picture.isStandardInput())
            throw usageError(language, texts::outputNameOnlyExtension, {*output});
        name /= std::filesystem::path(picture.displayName()).filename();
    }
    // "", ".jpg", "folder/.JPEG": a name that is only an extension would make a hidden file.
    const std::string given = name.filename().string();
    if (given.empty() || given == "." || given == ".." ||
        (given.starts_with('.') && given.find('.', 1) == std::string::npos)) {
        throw usageError(language, texts::outputNameOnlyExtension, {*output});
    }
    const std::filesystem::path file = destinationPath(name.string());
    if (!force && ::lstat(file.c_str(), &info) == 0) {
        throw CliError(kRefused, texts::outputExists.in(language, {file.string()}));
    }
    return {HideDestination::Kind::File, file};
}

}  // namespace quillmark::cli
