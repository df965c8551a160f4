#include "cli_error.h"

#include <cerrno>
#include <cstring>

#include "exit_codes.h"

namespace quillmark::cli {

CliError usageError(int language, CliText id, std::initializer_list<std::string_view> arguments) {
    return CliError(kUsageError, cliText(id, language, arguments));
}

std::string reasonText(int error, int language) {
    switch (error) {
    case ENOENT: return cliText(CliText::ReasonNoSuchFile, language);
    case EACCES:
    case EPERM: return cliText(CliText::ReasonPermissionDenied, language);
    case EISDIR: return cliText(CliText::ReasonIsADirectory, language);
    case ENOTDIR: return cliText(CliText::ReasonNotADirectory, language);
    case ENOSPC: return cliText(CliText::ReasonNoSpace, language);
    case EROFS: return cliText(CliText::ReasonReadOnlyFileSystem, language);
    case EFBIG: return cliText(CliText::ReasonFileTooLarge, language);
    case EIO: return cliText(CliText::ReasonInputOutput, language);
    case EPIPE: return cliText(CliText::ReasonBrokenPipe, language);
    case ELOOP: return cliText(CliText::ReasonTooManyLinks, language);
    case ENAMETOOLONG: return cliText(CliText::ReasonNameTooLong, language);
    case EDQUOT: return cliText(CliText::ReasonQuotaExceeded, language);
    case EBADF: return cliText(CliText::ReasonBadDescriptor, language);
    case EEXIST: return cliText(CliText::ReasonExists, language);
    case EBUSY:
    case ETXTBSY: return cliText(CliText::ReasonBusy, language);
    default: return cliText(CliText::ReasonOther, language, {std::strerror(error)});
    }
}

CliError fileError(int language, CliText what, const std::filesystem::path& file, int error) {
    return CliError(kIoError, cliText(what, language, {file.string(), reasonText(error, language)}));
}

}  // namespace quillmark::cli
