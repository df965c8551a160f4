#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quillmark {

// Byte layout: docs/formats.md, section 4.

// How a picture's comment is judged, by every reader alike (show in either mode, info): from its
// text and the structure of the archive it carries, without a password.

inline constexpr std::string_view kMessageStreamName = "MEMO1";
// The first line of a public-key payload: the exchanged value, then CR LF. Values written with
// fewer digits (no leading zeros) are read too.
inline constexpr std::size_t kExchangedValueLength = 64;
// Characters after the hexadecimal text that a payload may still carry: a CR LF, a NUL or blanks
// that another tool appended to the comment. More than that is text, not a payload.
inline constexpr std::size_t kLongestPayloadTail = 15;

enum class PayloadKind {
    None,       // no comment
    PlainText,  // a comment that carries no message: text, a date, a stray hexadecimal word
    Password,   // the archive as hexadecimal text
    PublicKey,  // the exchanged value, CR LF, then the archive as hexadecimal text
};

struct CommentPayload {
    PayloadKind kind = PayloadKind::None;
    std::string_view exchangedValue;    // PublicKey: the first line, without its CR LF
                                        // (points into the comment judged)
    std::vector<std::uint8_t> archive;  // Password, PublicKey: the serialised archive

    bool compressed() const { return archive.size() >= 2 && archive[0] == 0x26; }
    bool encrypted() const { return archive.size() >= 2 && archive[1] == 0x2A; }
};

// Judges comment. Its hexadecimal text is decoded pair by pair (either case) up to the first pair
// that is not hexadecimal; a lone last digit is a byte of its own value; at most
// kLongestPayloadTail characters may follow. The archive so decoded is a payload when its flag
// bytes are those this program writes ('&' or ' ', then '*' or ' ') and its body is one:
// enciphered, at least one cipher block (only the key tells more); stored without encryption, it
// must load as it is and hold the message stream, ending in the two password-length digits in
// password mode. A public-key payload's first line is 1 to kExchangedValueLength hexadecimal
// digits ended by CR LF. Everything else is PlainText. Expansion is bounded by
// kMessageExpandedLimit.
CommentPayload readCommentPayload(std::string_view comment);

// The password length stored as the last two characters of a password-mode message, or nothing
// when they are not two decimal digits.
std::optional<std::size_t> storedPasswordLength(std::string_view stored);

}  // namespace quillmark
