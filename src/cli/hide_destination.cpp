#include "hide_destination.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cli_error.h"
#include "exit_codes.h"
#include "message/password_pipeline.h"
#include "picture_input.h"

namespace quillmark::cli {
namespace {

// Rewriting a picture in place makes a new file, which is the caller's: refuses a picture the
// caller may not write, and one of another user that would become the caller's.
void refuseTakingOver(const std::string& picture, Language language) {
    if (::faccessat(AT_FDCWD, picture.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES) {
        throw CliError(kRefused, texts::pictureNotWritable.in(language, {picture}));
    }
    struct stat info {};
    if (::stat(picture.c_str(), &info) == 0 && info.st_uid != ::geteuid() && ::geteuid() != 0) {
        throw CliError(kRefused, texts::pictureOfAnotherUser.in(language, {picture}));
    }
}

}  // namespace

HideDestination resolveDestination(const std::optional<std::string>& output,
                                   const PictureInput& picture, bool force, Language language) {
    if (!output) {
        if (picture.isStandardInput())
            throw usageError(language, texts::standardInputPictureNeedsOutput);
        if (!picture.isRegularFile())
            throw usageError(language, texts::notRegularForInPlace, {picture.displayName()});
        if (!force) refuseTakingOver(picture.displayName(), language);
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
    // A FIFO or a device is written into: nothing there is replaced.
    const bool special =
        ::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
    if (!force && !special && ::lstat(file.c_str(), &info) == 0) {
        throw CliError(kRefused, texts::outputExists.in(language, {file.string()}));
    }
    return {HideDestination::Kind::File, file};
}

}  // namespace quillmark::cli
