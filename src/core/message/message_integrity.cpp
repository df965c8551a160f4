#include "message/message_integrity.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>

#include "archive/stream_archive.h"
#include "cipher/blowfish_stream.h"
#include "io/memory_stream.h"
#include "lzh/lzh.h"
#include "message/password_pipeline.h"

namespace quillmark {
namespace {

constexpr std::array<std::uint8_t, 8> kCheckBytes = {1, 2, 3, 4, 5, 6, 7, 8};
// Check bytes, entry count, name length: what a plain body begins with.
constexpr std::size_t kEntriesOffset = kCheckBytes.size();

std::uint32_t littleEndian32(std::span<const std::uint8_t> bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The archive's body deciphered under key (as it is when not enciphered); nothing when it does
// not decipher. With checkFiller, also nothing unless enciphering it again gives the very bytes
// stored, filler and count byte included.
std::optional<MemoryStream> decipheredBody(const CommentPayload& payload, std::string_view key,
                                           bool checkFiller) {
    const auto stored =
        std::span(payload.archive).subspan(std::min<std::size_t>(2, payload.archive.size()));
    MemoryStream body(stored);
    if (!payload.encrypted()) return body;
    try {
        decryptStream(body, key);
        if (checkFiller) {
            MemoryStream again(body.data());
            encryptStream(again, key);
            if (!std::ranges::equal(again.data(), stored)) return std::nullopt;
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    body.seek(0);
    return body;
}

// Expands body to at most limit bytes; nothing when it does not expand.
std::optional<MemoryStream> expanded(MemoryStream& body, std::int64_t limit) {
    MemoryStream plain;
    try {
        body.seek(0);
        lzhExpand(body, plain, limit);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace

bool archiveAsHideWritesIt(const CommentPayload& payload, std::string_view key) {
    std::optional<MemoryStream> body = decipheredBody(payload, key, true);
    if (!body) return false;
    std::optional<MemoryStream> plain =
        payload.compressed() ? expanded(*body, kMessageExpandedLimit) : std::move(body);
    if (!plain) return false;
    // Check bytes, one entry, the name "MEMO1" and a data length reaching the body's end.
    const std::span<const std::uint8_t> bytes = plain->data();
    const std::size_t header = kEntriesOffset + 4 + 2 + kMessageStreamName.size() + 4;
    if (bytes.size() < header || !std::ranges::equal(bytes.first(8), kCheckBytes)) return false;
    if (littleEndian32(bytes.subspan(kEntriesOffset)) != 1) return false;
    const auto nameLength = static_cast<std::size_t>(bytes[12] | bytes[13] << 8);
    const auto name = bytes.subspan(14, std::min(nameLength, bytes.size() - 14));
    if (!std::ranges::equal(name, kMessageStreamName, [](std::uint8_t a, char b) {
            return a == static_cast<std::uint8_t>(b);
        })) {
        return false;
    }
    return littleEndian32(bytes.subspan(header - 4)) == bytes.size() - header;
}

bool messageAsHideStoresIt(std::string_view message) {
    const auto end = message.find_last_not_of('\0');
    const std::string_view text = message.substr(0, end == std::string_view::npos ? 0 : end + 1);
    if (text.size() > kMaximumMessageLength || text.find('\0') != std::string_view::npos) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    }
    return true;
}

bool opensButTooLarge(const CommentPayload& payload, std::string_view key) {
    if (!payload.compressed()) return false;
    std::optional<MemoryStream> body = decipheredBody(payload, key, false);
    if (!body || body->size() < 4) return false;
    const std::span<std::uint8_t> bytes = body->data();
    if (static_cast<std::int64_t>(littleEndian32(bytes)) <= kMessageExpandedLimit) return false;
    // Only the check bytes are decoded: the stored length is set to theirs.
    bytes[0] = kCheckBytes.size();
    bytes[1] = bytes[2] = bytes[3] = 0;
    const std::optional<MemoryStream> start = expanded(*body, kCheckBytes.size());
    return start && std::ranges::equal(start->data(), kCheckBytes);
}

}  // namespace quillmark
