#include "cipher/blowfish_stream.h"

#include <array>
#include <stdexcept>

#include "cipher/blowfish.h"
#include "io/memory_stream.h"

namespace quillmark {

namespace {

// The key is the text's bytes, its length carried in one byte.
std::span<const std::uint8_t> keyBytes(std::string_view keyText) {
    if (keyText.size() % 256 == 0)
        throw std::invalid_argument("Blowfish key length is 0 (a multiple of 256 characters)");
    return {reinterpret_cast<const std::uint8_t*>(keyText.data()), keyText.size() % 256};
}

}  // namespace

// The stream operations key a schedule of their own rather than the process-wide one: the
// result is the same, and nothing of one call's key outlives it.

void encryptStream(MemoryStream& stream, std::string_view key) {
    const std::int64_t size = stream.size();
    if (size < 1) return;
    Blowfish cipher;
    if (!cipher.init(keyBytes(key))) return;

    const auto filler = static_cast<std::uint8_t>(8 - (size + 1) % 8);
    std::array<std::uint8_t, 9> trailer;
    trailer.fill(0x01);
    trailer[filler] = filler;
    stream.seek(size);
    stream.write(std::span(trailer).first(filler + 1u));
    cipher.ecbEncrypt(stream.data());
}

void decryptStream(MemoryStream& stream, std::string_view key) {
    const std::int64_t size = stream.size();
    if (size < 1) return;
    Blowfish cipher;
    if (!cipher.init(keyBytes(key))) return;

    cipher.ecbDecrypt(stream.data());
    const std::int64_t count = stream.data()[static_cast<std::size_t>(size - 1)];
    if (count + 1 > size) throw std::length_error("Deciphered stream is shorter than its trailer");
    stream.setSize(size - count - 1);
}

bool hasWeakBlowfishKey(std::string_view keyText) {
    Blowfish cipher;
    return !cipher.init(keyBytes(keyText));
}

}  // namespace quillmark
