#include "cli_error.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "exit_codes.h"
#include "standard_output.h"
#include "texts/messages.h"

namespace quillmark::cli {
int exitCodeFor(MessageId id) {
    switch (id) {
    case MessageId::NoMessage: return kNoMessage;
    case MessageId::BadPassword: return kBadPassword;
    case MessageId::NotAJpeg:
    case MessageId::JpegTruncated:
    case MessageId::JpegNoFrameHeader: return kNotAJpeg;
    case MessageId::NoImageOpened: return kUsageError;
    // Files that are missing or could not be written.
    case MessageId::PrivateKeyMissing:
    case MessageId::NoKeyCreated:
    case MessageId::ExportSourceMissing:
    case MessageId::KeyPairNotWritten:
    case MessageId::KeyStoreCorrupt:
    case MessageId::PublicKeyFileUnreadable: return kIoError;
    default: return kRefused;
    }
}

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

int reportCurrentError(int language) {
    try {
        throw;
    } catch (const CliError& error) {
        if (error.exitCode() == kUsageError) {
            printError(cliText(CliText::SeeHelp, language, {error.what()}));
        } else {
            printError(error.what());
        }
        return error.exitCode();
    } catch (const EUserError& error) {
        printError(error.text(language));
        return exitCodeFor(error.id());
    } catch (const std::system_error& error) {
        printError(error.what());
        return kIoError;
    } catch (const std::bad_alloc&) {
        printError(reasonText(ENOMEM, language));
        return kIoError;
    } catch (const std::exception& error) {
        printError(error.what());
        return 1;
    }
}

}  // namespace quillmark::cli
