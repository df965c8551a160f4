#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "keys/secret_text.h"
#include "message/password_pipeline.h"

namespace quillmark {

class THKStreams;
struct KeyFiles;

// Hiding a message for a correspondent's public key, and showing it with the user's own key
// pair. The elliptic-curve component makes a one-time session key and an exchanged value from
// the recipient's public key; the session key (its Hex text) is the archive key, the exchanged
// value travels in the comment. The payload:
//   exchanged value   64 upper-case hexadecimal digits (leading zeros added when shorter)
//   CR LF
//   archive           the hexadecimal text of the archive holding the message alone as "MEMO1"
// The recipient rebuilds the session key from the exchanged value and the pass phrase of his
// key pair (ConfirmPassword).

inline constexpr std::size_t kExchangedValueDigits = 64;
// The comment's 65 533 bytes less the first line's 66, two digits per archive byte.
inline constexpr std::size_t kMaximumPublicKeyArchiveSize = 32733;

// The payload of an exchanged value and an archive's hexadecimal text: the value filled to 64
// digits with leading zeros, CR LF, the archive text.
std::string publicKeyPayload(std::string_view exchangedValue, std::string_view archiveText);

// The payload for recipientKey. Throws EUserError: RecipientKeyInvalid when the key gives no
// session key or exchanged value (empty, malformed, not a point of the curve's subgroup),
// MessageTooLong when the archive exceeds kMaximumPublicKeyArchiveSize. A session key whose
// Blowfish schedule is weak (it would leave the message unenciphered) is drawn again.
std::string buildPublicKeyPayload(std::string_view message, std::string_view recipientKey,
                                  THKStreams& archive);

// checkHide on the request in public-key mode (recipientChosen as the caller set it), then
// buildPublicKeyPayload and writeHiddenComment. Nothing is written on a failure.
HideResult hideForRecipient(HideRequest request, std::string_view recipientKey, THKStreams& archive);

// The two pieces of a public-key payload. The first line ends at character 64 when characters
// 65-66 are CR LF, else at the first CR LF; a comment without CR LF is read by position (the
// first 64 characters, the rest from character 67).
struct PublicKeyPayloadParts {
    std::string_view exchangedValue;
    std::string_view archiveText;
};
PublicKeyPayloadParts splitPublicKeyPayload(std::string_view comment);

// Opens a public-key payload with the pass phrase of the user's key pair: Shown with the whole
// "MEMO1" stream (up to a zero byte), NoMessage when the archive text is empty or not
// hexadecimal, BadPassword when the session key does not open the archive (a wrong password, a
// damaged exchanged value, a picture hidden in password mode). The pass phrase and the
// component's secrets are wiped once the session key is derived. Never throws.
ShowResult decodePublicKeyPayload(std::string_view comment, SecretText passPhrase,
                                  THKStreams& archive);

// Show from the comment on, with the password of the user's key pair: NoMessage for an empty
// comment or an archive text that is not hexadecimal (no key needed), else ConfirmPassword
// (throws EUserError(PrivateKeyMissing)) and decodePublicKeyPayload.
ShowResult showPublicKeyComment(std::string_view comment, std::string_view password,
                                const KeyFiles& files, THKStreams& archive);

// Reads the picture's comment, then showPublicKeyComment; NoPictureOpened without a picture.
// Throws as showPicture does for pictures and files.
ShowResult showPictureForKeyPair(const ShowRequest& request, const KeyFiles& files,
                                 THKStreams& archive);

}  // namespace quillmark
