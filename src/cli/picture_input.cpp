/*
 * Checks a picture argument in the constructor, copies streams to an unnamed temporary file in
 * spool, and reads the JPEG comment through JpegComment at path_. For a stream, spool must run
 * before reading: it points path_ at /proc/self/fd/N, and spooled_ keeps that descriptor open so
 * the path stays valid for the object's lifetime.
 */
#include "picture_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "cli_error.h"
#include "descriptor_io.h"
#include "exit_codes.h"
#include "jpeg/jpeg_comment.h"
#include "texts/messages.h"

namespace quillmark::cli {

PictureInput::PictureInput(const std::string& argument, Language language) : language_(language) {
    standardInput_ = argument == "-";
    displayName_ = standardInput_ ? std::string(texts::standardInputName.in(language)) : argument;
    path_ = standardInput_ ? std::filesystem::path("/dev/stdin") : std::filesystem::path(argument);
    struct stat info {};
    // For standard input the open descriptor is examined; otherwise stat follows symbolic links to
    // the file itself.
    if (standardInput_ ? ::fstat(STDIN_FILENO, &info) != 0 : ::stat(argument.c_str(), &info) != 0) {
        throw fileError(language, texts::cannotOpen, displayName_, errno);
    }
    if (S_ISDIR(info.st_mode))
        throw CliError(kIoError, texts::isAFolder.in(language, {displayName_}));
    // Standard input never counts as regular, even when it is redirected from a file, so it is
    // always spooled.
    regular_ = S_ISREG(info.st_mode) && !standardInput_;
    if (regular_) {
        // Opening a stream would consume it or wait for a writer; a regular file is tried now.
        const UniqueFd probe(::open(argument.c_str(), O_RDONLY | O_CLOEXEC));
        if (!probe) throw fileError(language, texts::cannotOpen, displayName_, errno);
    }
}

void PictureInput::spool() {
    if (regular_) return;
    // dup gives a descriptor of its own, so closing source leaves standard input open.
    const UniqueFd source(standardInput_ ? ::dup(STDIN_FILENO)
                                         : ::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source) throw fileError(language_, texts::cannotOpen, displayName_, errno);
    // O_TMPFILE creates a file with no name in temporaryFolder, readable only by the owner; it
    // disappears once its last descriptor closes.
    UniqueFd copy(::open(temporaryFolder().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (!copy) throw fileError(language_, texts::cannotWrite, temporaryFolder(), errno);

    char buffer[1 << 16];
    std::size_t got = readSome(source.get(), buffer, 2, displayName_, language_);
    // readSome may return fewer bytes than asked for, so a second call fetches the other byte of
    // the two-byte start.
    if (got == 1) got += readSome(source.get(), buffer + 1, 1, displayName_, language_);
    if (got < 2 || static_cast<unsigned char>(buffer[0]) != 0xFF ||
        static_cast<unsigned char>(buffer[1]) != 0xD8) {
        throw UserError(texts::notAJpeg, displayName_);
    }
    // A marker must follow: a stream of zeros after the start of image is refused before it is
    // copied.
    got += readSome(source.get(), buffer + 2, 1, displayName_, language_);
    // When the stream ends right after FF D8, got stays 2 and no refusal happens here; the two
    // bytes are still copied.
    if (got == 3 && static_cast<unsigned char>(buffer[2]) != 0xFF) {
        throw UserError(texts::notAJpeg, displayName_);
    }
    do {
        if (const int error = writeAll(copy.get(), std::string_view(buffer, got))) {
            throw fileError(language_, texts::cannotWrite, temporaryFolder(), error);
        }
        got = readSome(source.get(), buffer, sizeof buffer, displayName_, language_);
    } while (got > 0);
    // This path is valid only while copy's descriptor is open, which spooled_ ensures from here
    // on.
    path_ = "/proc/self/fd/" + std::to_string(copy.get());
    spooled_ = std::move(copy);
    regular_ = true;
}

std::string PictureInput::readComment() const { return read(false); }

std::string PictureInput::readCommentToReplace() const { return read(true); }

std::string PictureInput::read(bool toReplace) const {
    JpegComment jpeg;
    jpeg.fileName = path_;
    try {
        jpeg.readComment();
    } catch (const UserError& error) {
        // The error is thrown again naming displayName_, so the user sees the argument they gave
        // and not a /proc path.
        throw UserError(error.text(), displayName_);
    } catch (const std::system_error& error) {
        throw fileError(language_, texts::cannotRead, displayName_, error.code().value());
    }
    // A picture that cannot hold a comment is refused only when the comment is to be replaced.
    if (toReplace && !jpeg.canHoldComment) throw UserError(texts::jpegNoFrameHeader, displayName_);
    return jpeg.comment;
}

}  // namespace quillmark::cli
