/*
 * Turns a failure into the command line's exit status and a message on standard error, in the
 * user's language. reportCurrentError rethrows the exception being handled and sorts it by type. A
 * CliError already carries its text and status. A core UserError is worded from its BilingualText,
 * with any cause worded by systemErrorText, and its status comes from kExitCodes. System errors,
 * allocation failures and other standard exceptions get fixed statuses. reasonText turns errno
 * values into the short reasons that fileError and systemErrorText append. Both reportCurrentError
 * and systemErrorText start with a bare throw, so each must run while an exception is being
 * handled.
 */
#include "cli_error.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>

#include "exit_codes.h"
#include "io/file_error.h"
#include "standard_output.h"
#include "texts/key_messages.h"
#include "texts/messages.h"

namespace quillmark::cli {
namespace {

// The exit status of each user error of the core that is not a refusal (kRefused).
struct ExitCodeOf {
    // Matched by comparing the texts' values (*entry.text == text), not their addresses.
    const BilingualText* text;
    int exitCode;
};

// exitCodeFor returns the first entry whose text matches, and any core text absent from this table
// exits with kRefused.
constexpr ExitCodeOf kExitCodes[] = {
    {&texts::noMessage, kNoMessage},
    {&texts::badPassword, kBadPassword},
    {&texts::notAJpeg, kNotAJpeg},
    {&texts::jpegTruncated, kNotAJpeg},
    {&texts::jpegNoFrameHeader, kNotAJpeg},
    {&texts::noImageOpened, kUsageError},
    // Files that are missing or could not be written.
    {&texts::privateKeyMissing, kIoError},
    {&texts::noKeyCreated, kIoError},
    {&texts::exportSourceMissing, kIoError},
    {&texts::keyPairNotWritten, kIoError},
    {&texts::keyPairNotCreated, kIoError},
    {&texts::keyStoreCorrupt, kIoError},
    {&texts::keyStoreNotAFile, kIoError},
    {&texts::publicKeyFileMissing, kIoError},
    {&texts::notAFileToWrite, kIoError},
};

// The CLI's wording of what a FileError was doing.
const BilingualText& textFor(FileAction action) {
    // FollowLinks shares the open wording and Close shares the write wording; the return after the
    // switch covers a value outside the listed enumerators.
    switch (action) {
    case FileAction::Open:
    case FileAction::FollowLinks: return texts::cannotOpen;
    case FileAction::Create: return texts::cannotCreate;
    case FileAction::Read: return texts::cannotRead;
    case FileAction::Write:
    case FileAction::Close: return texts::cannotWrite;
    case FileAction::Replace: return texts::cannotReplace;
    case FileAction::Lock: return texts::cannotLock;
    case FileAction::SetMode: return texts::cannotSetMode;
    }
    return texts::cannotWrite;
}

}  // namespace

int exitCodeFor(const BilingualText& text) {
    for (const ExitCodeOf& entry : kExitCodes) {
        // Linear scan: jpegTruncated gives kNotAJpeg, and an unlisted text gives kRefused.
        if (*entry.text == text) return entry.exitCode;
    }
    return kRefused;
}

CliError usageError(Language language, const BilingualText& text,
                    std::initializer_list<std::string_view> arguments) {
    return CliError(kUsageError, text.in(language, arguments));
}

std::string reasonText(int error, Language language) {
    switch (error) {
    case ENOENT: return std::string(texts::reasonNoSuchFile.in(language));
    case EACCES:
    case EPERM: return std::string(texts::reasonPermissionDenied.in(language));
    case EISDIR: return std::string(texts::reasonIsADirectory.in(language));
    case ENOTDIR: return std::string(texts::reasonNotADirectory.in(language));
    case ENOSPC: return std::string(texts::reasonNoSpace.in(language));
    case EROFS: return std::string(texts::reasonReadOnlyFileSystem.in(language));
    case EFBIG: return std::string(texts::reasonFileTooLarge.in(language));
    case EIO: return std::string(texts::reasonInputOutput.in(language));
    case EPIPE: return std::string(texts::reasonBrokenPipe.in(language));
    case ELOOP: return std::string(texts::reasonTooManyLinks.in(language));
    case ENAMETOOLONG: return std::string(texts::reasonNameTooLong.in(language));
    case EDQUOT: return std::string(texts::reasonQuotaExceeded.in(language));
    case EBADF: return std::string(texts::reasonBadDescriptor.in(language));
    case EEXIST: return std::string(texts::reasonExists.in(language));
    case EBUSY:
    case ETXTBSY: return std::string(texts::reasonBusy.in(language));
    case ENOMEM: return std::string(texts::reasonOutOfMemory.in(language));
    case EINVAL: return std::string(texts::reasonInvalidArgument.in(language));
    case ENODEV:
    case ENXIO: return std::string(texts::reasonNoDevice.in(language));
    case EMFILE:
    case ENFILE: return std::string(texts::reasonTooManyOpenFiles.in(language));
    case EXDEV: return std::string(texts::reasonCrossDevice.in(language));
    case ENOTEMPTY: return std::string(texts::reasonNotEmpty.in(language));
    case EOPNOTSUPP: return std::string(texts::reasonNotSupported.in(language));
    case EAGAIN: return std::string(texts::reasonTryAgain.in(language));
    case ESPIPE: return std::string(texts::reasonNotSeekable.in(language));
    // Errors without a reason of their own use reasonOther, which shows the strerror text in
    // English and the symbolic name in French. When strerrorname_np returns null, the decimal
    // errno value is used as the name.
    default: {
        const char* name = ::strerrorname_np(error);
        return texts::reasonOther.in(language,
                                     {std::strerror(error), name ? name : std::to_string(error)});
    }
    }
}

CliError fileError(Language language, const BilingualText& what, const std::filesystem::path& file,
                   int error) {
    // The file's path fills %1 and the worded reason fills %2; the exit status is always kIoError.
    return CliError(kIoError, what.in(language, {file.string(), reasonText(error, language)}));
}

namespace {

// The current exception worded in language when it is a system error, else nothing.
std::optional<std::string> systemErrorText(Language language) {
    try {
        // Rethrowing the exception in flight lets one list of catch clauses sort it by type; run
        // outside a handler, the bare throw calls std::terminate.
        throw;
    } catch (const FileError& error) {
        return textFor(error.action())
            .in(language, {error.path().string(), reasonText(error.code().value(), language)});
    } catch (const std::filesystem::filesystem_error& error) {
        return texts::fileSystemFailure.in(
            language, {error.path1().string(), reasonText(error.code().value(), language)});
    } catch (const std::system_error& error) {
        // English keeps the context the core gave; the other languages get the reason alone.
        return language == Language::English
                   ? std::string(error.what())
                   : texts::systemFailure.in(language,
                                             {reasonText(error.code().value(), language)});
    } catch (...) {
        // Other exception types yield nothing, so the caller falls back on its own text.
        return std::nullopt;
    }
}

}  // namespace

int reportCurrentError(Language language) {
    try {
        throw;
    } catch (const CliError& error) {
        // Only usage errors are wrapped in seeHelp, which points to --help; other CliErrors print
        // exactly as worded.
        if (error.exitCode() == kUsageError) {
            printError(texts::seeHelp.in(language, {error.what()}));
        } else {
            printError(error.what());
        }
        return error.exitCode();
    } catch (const UserError& error) {
        // Without a cause the UserError prints its own text; with one, the printed line is the
        // text, ": ", then the cause's wording.
        if (!error.cause()) {
            printError(error.in(language));
        } else {
            std::string worded = std::string(error.text().in(language)) + ": ";
            // Rethrowing the cause inside this try puts it in flight so systemErrorText can sort
            // it; if it is not a system error, the UserError's detail is used instead.
            try {
                std::rethrow_exception(error.cause());
            } catch (...) {
                worded += systemErrorText(language).value_or(error.detail());
            }
            printError(worded);
        }
        return exitCodeFor(error.text());
    } catch (const std::system_error&) {
        // The dereference holds because a std::system_error is in flight, and systemErrorText
        // returns text for every such error.
        printError(*systemErrorText(language));
        return kIoError;
    } catch (const std::bad_alloc&) {
        // An allocation failure reuses the ENOMEM wording and exits with kIoError, like file
        // failures.
        printError(reasonText(ENOMEM, language));
        return kIoError;
    } catch (const std::exception& error) {
        printError(error.what());
        // Any other standard exception prints its what() text and exits 1; an exception not
        // derived from std::exception leaves this function uncaught.
        return 1;
    }
}

}  // namespace quillmark::cli
