#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "message/comment_payload.h"
#include "texts/messages.h"

namespace quillmark {

// Hiding a message in a JPEG comment under a password, and showing it back. Every text here
// (message, password, comment) is a Windows-1252 byte string with CR LF line breaks, exactly as
// stored; converting to and from UTF-8 is the front end's business.
//
// Failures the user must see are either returned (check results, show outcomes) or thrown as
// UserError carrying its text. File errors come as std::system_error.

inline constexpr std::size_t kMinimumPasswordLength = 6;
inline constexpr std::size_t kMaximumPasswordLength = 80;
// A message holds at most this many characters as stored (a line break, CR LF, counting two);
// the window's message field has the same limit.
inline constexpr std::size_t kMaximumMessageLength = 30000;
// The comment segment holds at most 65 533 bytes, two hexadecimal digits per archive byte.
inline constexpr std::size_t kMaximumArchiveSize = 32766;

enum class EncryptionMode { Symmetric, Asymmetric };

struct HideRequest {
    std::filesystem::path picture;  // the opened picture; empty when none
    std::string message;            // Windows-1252, CR LF line breaks
    std::string password;           // Windows-1252
    std::string destinationName;    // empty: the picture itself receives the comment
    EncryptionMode mode = EncryptionMode::Symmetric;
    bool recipientChosen = false;  // asymmetric mode only
    bool alreadyHidden = false;    // the window's hidden flag
};

struct HideResult {
    std::filesystem::path writtenFile;  // destination, or the picture rewritten in place
    std::uintmax_t oldSize = 0;         // the picture's size before hiding
    std::uintmax_t newSize = 0;         // the written file's size
    std::string comment;                // the payload written as the comment
};

// True when path names no picture: empty, or one of the window's "Select a picture" prompts.
bool noPictureOpened(const std::filesystem::path& picture);

// The hide checks in their fixed order; the first that fails, or nothing when all pass. After
// texts::noTextToHide comes texts::messageOverLimit, for a message longer than
// kMaximumMessageLength.
// Checks that need the archive (weak password, size) run inside hidePicture.
std::optional<BilingualText> checkHide(const HideRequest& request);

// True when a message (Windows-1252, CR LF, as stored) is longer than kMaximumMessageLength.
bool messageOverLimit(std::string_view message);

// The destination path for a typed name: ".jpg" is appended unless the upper-cased extension
// is ".JPG" (photo -> photo.jpg, photo.jpeg -> photo.jpeg.jpg, Photo.JpG unchanged), or the name
// is that of an existing FIFO or character device (/dev/stdout), which is written into.
std::filesystem::path destinationPath(std::string_view destinationName);

// "07" for 7 characters: the two password-length digits appended to the stored message.
std::string passwordLengthDigits(std::size_t passwordLength);

// Symmetric payload: message + length digits stored as "MEMO1", alone, in an archive compressed
// and enciphered under password, serialised, as upper-case hexadecimal.
// Throws UserError(texts::weakPassword) or UserError(texts::messageTooLong); nothing is written.
std::string buildPasswordPayload(std::string_view message, std::string_view password);

// Runs checkHide (throwing UserError with the failed check), builds the payload and writes it
// as the picture's only comment: into the destination when one is named (one pass, replaced
// atomically), else into the picture itself (replaced atomically). On any failure the files
// already there are left as they were.
HideResult hidePicture(const HideRequest& request);

enum class ShowStatus {
    Shown,
    NoPictureOpened,   // "You have no image opened"
    NoMessage,         // "There no message in this picture": no comment, or no payload
                       // (readCommentPayload)
    PasswordTooShort,  // "Your password must be over 6 characters"
    BadPassword,       // "Bad password": archive check failed, or length digits differ
    TooLargeToOpen,    // the key opens the archive, but its message expands beyond
                       // kMessageExpandedLimit
    Damaged,           // public-key mode: the key opens the archive, but it is not what hide
                       // writes (message_integrity.h)
};

struct ShowResult {
    ShowStatus status = ShowStatus::NoMessage;
    std::string message;  // Windows-1252, CR LF; set only when status is Shown
    // Shown from an archive stored without encryption: anyone could have read or written it.
    // The front end shows the message only together with texts::notEnciphered.
    bool notEnciphered = false;
};

// The text to show for a status other than Shown (texts::decodingDone for Shown).
const BilingualText& messageFor(ShowStatus status);

struct ShowRequest {
    std::filesystem::path picture;
    std::string password;  // Windows-1252
};

// Reads the picture's comment and decodes it with the password (symmetric mode), following the
// show checks in their order. Throws UserError for a file that is not a JPEG picture and
// std::system_error for a file that cannot be read.
ShowResult showPicture(const ShowRequest& request);

// Show from the comment on: steps after reading it (no message for an empty comment, then the
// password length, then decodePasswordPayload). For a front end that reads the comment itself,
// for instance to ask for a password only when there is a message.
ShowResult showComment(std::string_view comment, std::string_view password);

// The decoding half of show on a comment already read: a comment that is no password-mode
// payload (readCommentPayload) is NoMessage; otherwise archive (expanded at most to
// kMessageExpandedLimit) -> "MEMO1" -> length digits checked against password. Throws nothing for
// any comment or password but std::bad_alloc when memory runs out.
ShowResult decodePasswordPayload(std::string_view comment, std::string_view password);

// What a comment carries, judged as show judges it (readCommentPayload), without a password.
struct PayloadInfo {
    using Kind = PayloadKind;
    Kind kind = Kind::None;
    std::size_t commentSize = 0;  // bytes of the comment
    std::size_t archiveSize = 0;  // bytes of the serialised archive
    bool compressed = false;      // archive flag byte 1 is "&"
    bool encrypted = false;       // archive flag byte 2 is "*"
};
PayloadInfo inspectComment(std::string_view comment);

}  // namespace quillmark
