/*
 * Runs the password mode from the window's request to the comment and back. Hiding goes checkHide,
 * then buildPasswordPayload (the message plus two length digits, sealed under the password), then
 * writeHiddenComment. Showing goes showPicture, showComment, then decodePasswordPayload, which
 * judges the comment, opens its archive and checks the length digits against the password.
 * messageFor maps each outcome to its text, and inspectComment reports a comment's shape without a
 * key.
 */
#include "message/password_pipeline.h"

#include <sys/stat.h>

#include <cctype>
#include <optional>
#include <stdexcept>

#include "cipher/blowfish_stream.h"
#include "jpeg/jpeg_comment.h"
#include "message/message_archive.h"

namespace quillmark {

// Compared as a string against both languages' prompts, so a path that still holds the prompt
// counts as no picture in either language.
bool noPictureOpened(const std::filesystem::path& picture) {
    const std::string text = picture.string();
    return text.empty() || text == texts::selectAPicture.english ||
           text == texts::selectAPicture.french;
}

// The first failing check wins: an empty message with a five-character password gives
// noTextToHide, not passwordTooShort. The password limits apply only in symmetric mode, and the
// recipient check only otherwise.
std::optional<BilingualText> checkHide(const HideRequest& request) {
    const bool symmetric = request.mode == EncryptionMode::Symmetric;
    if (noPictureOpened(request.picture)) return texts::noImageOpened;
    if (request.message.empty()) return texts::noTextToHide;
    if (messageOverLimit(request.message)) return texts::messageOverLimit;
    if (symmetric && request.password.size() < kMinimumPasswordLength) {
        return texts::passwordTooShort;
    }
    if (symmetric && request.password.size() > kMaximumPasswordLength) {
        return texts::passwordTooLong;
    }
    if (!symmetric && !request.recipientChosen) return texts::mustChoosePublicKey;
    if (request.alreadyHidden) return texts::alreadyHidden;
    return std::nullopt;
}

bool messageOverLimit(std::string_view message) { return message.size() > kMaximumMessageLength; }

std::filesystem::path destinationPath(std::string_view destinationName) {
    std::string name(destinationName);
    // A FIFO or a device is written into under its own name.
    struct stat info {};
    // When stat fails, as for a name not yet on disk, the extension rule below decides.
    if (::stat(name.c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
        return name;
    }
    const std::string fileName = std::filesystem::path(name).filename().string();
    const auto dot = fileName.rfind('.');
    // The dot is sought in the file name alone, so for dir.v2/photo no dot is found and the result
    // is dir.v2/photo.jpg.
    std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension != ".JPG") name += ".jpg";
    return name;
}

std::string passwordLengthDigits(std::size_t passwordLength) {
    // Seven gives '0' then '7', that is "07"; from 10 to 99 to_string already yields two digits,
    // the width storedPasswordLength reads back.
    if (passwordLength < 10) return {'0', static_cast<char>('0' + passwordLength)};
    return std::to_string(passwordLength);
}

std::string buildPasswordPayload(std::string_view message, std::string_view password) {
    if (hasWeakBlowfishKey(password)) throw UserError(texts::weakPassword);

    std::string stored(message);
    stored += passwordLengthDigits(password.size());
    return sealMessage(stored, password, kMaximumArchiveSize);
}

HideResult hidePicture(const HideRequest& request) {
    if (const auto failed = checkHide(request)) throw UserError(*failed);
    if (request.mode != EncryptionMode::Symmetric) {
        throw std::logic_error("hidePicture handles the password mode only");
    }
    return writeHiddenComment(request, buildPasswordPayload(request.message, request.password));
}

const BilingualText& messageFor(ShowStatus status) {
    switch (status) {
    case ShowStatus::Shown: return texts::decodingDone;
    case ShowStatus::NoPictureOpened: return texts::noImageOpened;
    case ShowStatus::NoMessage: return texts::noMessage;
    case ShowStatus::PasswordTooShort: return texts::passwordTooShort;
    case ShowStatus::BadPassword: return texts::badPassword;
    case ShowStatus::TooLargeToOpen: return texts::messageTooLargeToOpen;
    case ShowStatus::Damaged: return texts::messageDamaged;
    }
    // Reached only for a value outside the listed enumerators.
    return texts::noMessage;
}

ShowResult showPicture(const ShowRequest& request) {
    if (noPictureOpened(request.picture)) return {ShowStatus::NoPictureOpened, {}};
    return showComment(readPictureComment(request.picture), request.password);
}

ShowResult showComment(std::string_view comment, std::string_view password) {
    if (comment.empty()) return {ShowStatus::NoMessage, {}};
    // An empty comment is reported before the password length, so a picture with no comment gives
    // NoMessage even for a short password.
    if (password.size() < kMinimumPasswordLength) return {ShowStatus::PasswordTooShort, {}};
    return decodePasswordPayload(comment, password);
}

ShowResult decodePasswordPayload(std::string_view comment, std::string_view password) {
    const CommentPayload payload = readCommentPayload(comment);
    // A message hidden for a public key: no password opens it.
    if (payload.kind == PayloadKind::PublicKey) return {ShowStatus::BadPassword, {}};
    if (payload.kind != PayloadKind::Password) return {ShowStatus::NoMessage, {}};

    const ShowResult opened = openMessage(payload, password);
    if (opened.status != ShowStatus::Shown) return opened;

    // An archive that opens but carries no well-formed message is no message of ours.
    const std::string& text = opened.message;
    const auto length = storedPasswordLength(text);
    if (!length) return {ShowStatus::NoMessage, {}};
    // A key that opens the archive but differs in length from the one recorded at hiding is still
    // refused as BadPassword.
    if (*length != password.size()) return {ShowStatus::BadPassword, {}};

    // storedPasswordLength found two digits, so the text has at least two characters to drop.
    std::string message = text.substr(0, text.size() - 2);
    // Anything after the first NUL is cut off.
    if (const auto zero = message.find('\0'); zero != std::string::npos) message.resize(zero);
    return {ShowStatus::Shown, std::move(message), !payload.encrypted()};
}

PayloadInfo inspectComment(std::string_view comment) {
    const CommentPayload payload = readCommentPayload(comment);
    PayloadInfo info;
    info.kind = payload.kind;
    info.commentSize = comment.size();
    info.archiveSize = payload.archive.size();
    info.compressed = payload.compressed();
    info.encrypted = payload.encrypted();
    return info;
}

}  // namespace quillmark
