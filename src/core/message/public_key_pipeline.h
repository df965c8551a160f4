#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "keys/secret_text.h"
#include "message/password_pipeline.h"

namespace quillmark {

struct KeyFiles;

// Hiding a message for a correspondent's public key, and showing it with the user's own key
// pair. newSessionKey (crypto/elliptic_curve.h) makes a one-time session key and an exchanged
// value from the recipient's public key; the session key (its Hex text) is the archive key, the
// exchanged value travels in the comment. The payload:
//   exchanged value   kExchangedValueLength upper-case hexadecimal digits (leading zeros added
//                     when shorter)
//   CR LF
//   archive           the hexadecimal text of the archive holding the message alone as "MEMO1"
// The recipient rebuilds the session key from the exchanged value and the pass phrase of his
// key pair (confirmPassword).

// The comment's 65 533 bytes less the first line's 66, two digits per archive byte.
inline constexpr std::size_t kMaximumPublicKeyArchiveSize = 32733;

// The payload of an exchanged value and an archive's hexadecimal text: the value filled to
// kExchangedValueLength digits with leading zeros, CR LF, the archive text.
std::string publicKeyPayload(std::string_view exchangedValue, std::string_view archiveText);

// The payload for recipientKey. Throws UserError: texts::recipientKeyInvalid when the key gives
// no session key or exchanged value (empty, malformed, not a point of the curve's subgroup),
// texts::messageTooLong when the archive exceeds kMaximumPublicKeyArchiveSize. A session key
// whose Blowfish schedule is weak (it would leave the message unenciphered) is drawn again. A
// failing system random source throws std::system_error.
std::string buildPublicKeyPayload(std::string_view message, std::string_view recipientKey);

// checkHide on the request in public-key mode (recipientChosen as the caller set it), then
// buildPublicKeyPayload and writeHiddenComment. Nothing is written on a failure.
HideResult hideForRecipient(HideRequest request, std::string_view recipientKey);

// Opens a public-key payload (readCommentPayload) with the pass phrase of the user's key pair:
// Shown with the whole "MEMO1" stream (less trailing zero bytes), NoMessage for a comment that
// carries no message, BadPassword when the session key does not open the archive (a wrong
// password, a damaged exchanged value) or for a message hidden under a password, TooLargeToOpen
// for a message that expands beyond kMessageExpandedLimit, Damaged when the archive opens but is
// not what hide writes (archiveAsHideWritesIt, messageAsHideStoresIt): the format has no
// integrity check, so a change that leaves all of these intact still shows. The pass phrase and the
// secret key are wiped once the session key is derived. Throws nothing but
// std::bad_alloc.
ShowResult decodePublicKeyPayload(std::string_view comment, SecretText passPhrase);

// Show from the comment on, with the password of the user's key pair: NoMessage for a comment
// that carries no message and BadPassword for one hidden under a password (no key needed), else
// confirmPassword (throws UserError(texts::privateKeyMissing)) and decodePublicKeyPayload.
ShowResult showPublicKeyComment(std::string_view comment, std::string_view password,
                                const KeyFiles& files);

// Reads the picture's comment, then showPublicKeyComment; NoPictureOpened without a picture.
// Throws as showPicture does for pictures and files.
ShowResult showPictureForKeyPair(const ShowRequest& request, const KeyFiles& files);

}  // namespace quillmark
