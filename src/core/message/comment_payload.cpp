/*
 * Sorts a comment into three kinds: a public-key payload (a hex exchanged value, CR LF, then a hex
 * archive), a password payload (a hex archive), or plain text. Hex counts as a payload only when
 * at most kLongestPayloadTail characters are left after decoding and the first two archive bytes
 * are known flags. An encrypted archive must also hold at least one cipher block, and an
 * unencrypted one must load and hold a message.
 */
#include "message/comment_payload.h"

#include <cctype>
#include <span>

#include "archive/single_stream.h"
#include "archive/stream_archive.h"
#include "io/corrupt_file_error.h"
#include "io/hex_text.h"

namespace quillmark {
namespace {

constexpr std::uint8_t kPlainFlag = 0x20;       // ' '
constexpr std::uint8_t kCompressedFlag = 0x26;  // '&'
constexpr std::uint8_t kEncryptedFlag = 0x2A;   // '*'
constexpr std::size_t kCipherBlockSize = 8;

// The archive bytes of a hexadecimal text, or nothing when too much else follows them.
std::optional<std::vector<std::uint8_t>> archiveBytesOf(std::string_view text) {
    HexDecoded decoded = decodeHexWithLoneDigit(text);
    // The characters the hex decoding did not consume form the tail being limited here.
    if (text.size() - decoded.consumed > kLongestPayloadTail) return std::nullopt;
    return std::move(decoded.bytes);
}

// An archive stored without encryption loads without a key: it must, and hold a message.
bool holdsPlainMessage(std::span<const std::uint8_t> archiveBytes, PayloadKind kind) {
    std::string stored;
    try {
        // The load uses an empty key and the expanded-size limit; a CorruptFileError makes the
        // text plain rather than a failure.
        stored = loadSingleStream(archiveBytes, kMessageStreamName, {}, kMessageExpandedLimit);
    } catch (const CorruptFileError&) {
        return false;
    }
    // A password message must end in two decimal digits.
    if (kind == PayloadKind::Password) return storedPasswordLength(stored).has_value();
    return !stored.empty();
}

bool isPayload(std::span<const std::uint8_t> archiveBytes, PayloadKind kind) {
    if (archiveBytes.size() < 2) return false;
    const std::uint8_t compression = archiveBytes[0];
    const std::uint8_t encryption = archiveBytes[1];
    if (compression != kPlainFlag && compression != kCompressedFlag) return false;
    // Without a key only the size can be checked: at least 8 bytes after the two flag bytes.
    if (encryption == kEncryptedFlag) return archiveBytes.size() - 2 >= kCipherBlockSize;
    return encryption == kPlainFlag && holdsPlainMessage(archiveBytes, kind);
}

// The payload of kind in text, when it is one.
std::optional<std::vector<std::uint8_t>> payloadOf(std::string_view text, PayloadKind kind) {
    auto bytes = archiveBytesOf(text);
    if (!bytes || !isPayload(*bytes, kind)) return std::nullopt;
    return bytes;
}

// Where the exchanged value of a public-key payload ends (its CR LF), or 0 when comment has no
// such first line.
std::size_t exchangedValueEnd(std::string_view comment) {
    const std::size_t lineEnd = comment.find("\r\n");
    // The first line must be non-empty, no longer than kExchangedValueLength, and made of hex
    // digits only.
    if (lineEnd == std::string_view::npos || lineEnd == 0 || lineEnd > kExchangedValueLength)
        return 0;
    for (const char c : comment.substr(0, lineEnd)) {
        if (hexDigitValue(c) < 0) return 0;
    }
    return lineEnd;
}

}  // namespace

CommentPayload readCommentPayload(std::string_view comment) {
    CommentPayload payload;
    // An empty comment returns a default-constructed payload without trying either form.
    if (comment.empty()) return payload;

    // The public-key form is tried first; its archive starts after the CR LF, at lineEnd + 2.
    if (const std::size_t lineEnd = exchangedValueEnd(comment); lineEnd > 0) {
        if (auto archive = payloadOf(comment.substr(lineEnd + 2), PayloadKind::PublicKey)) {
            payload.kind = PayloadKind::PublicKey;
            payload.exchangedValue = comment.substr(0, lineEnd);
            payload.archive = std::move(*archive);
            return payload;
        }
    }
    if (auto archive = payloadOf(comment, PayloadKind::Password)) {
        payload.kind = PayloadKind::Password;
        payload.archive = std::move(*archive);
        return payload;
    }
    // Any text that matches neither form is plain text.
    payload.kind = PayloadKind::PlainText;
    return payload;
}

std::optional<std::size_t> storedPasswordLength(std::string_view stored) {
    if (stored.size() < 2) return std::nullopt;
    const std::string_view digits = stored.substr(stored.size() - 2);
    if (!std::isdigit(static_cast<unsigned char>(digits[0])) ||
        !std::isdigit(static_cast<unsigned char>(digits[1]))) {
        return std::nullopt;
    }
    // Two trailing digits give the length; "07" gives 7.
    return static_cast<std::size_t>((digits[0] - '0') * 10 + (digits[1] - '0'));
}

}  // namespace quillmark
