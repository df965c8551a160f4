// Key file decoding on arbitrary input. The first byte chooses how the rest is used:
//   0 the key file's text itself;
//   1 the serialised archive, written as hexadecimal text;
//   2 a compressed archive body, enciphered here under the key file key (reaches the expansion
//     and its limit);
//   3 a plain archive body, enciphered here (reaches the entry reading).
// Nothing may throw; what decodes stays within the limit and encodes back to itself; the
// readers of the decoded text (store, key pair recipe) take any text.
#include <cstdint>
#include <string>
#include <string_view>

#include "cipher/blowfish_stream.h"
#include "io/hex_text.h"
#include "io/memory_stream.h"
#include "keys/key_pair.h"
#include "keys/key_store.h"
#include "keys/key_text.h"

namespace {

std::string enciphered(std::string_view flags, std::string_view body) {
    quillmark::MemoryStream stream(body);
    quillmark::encryptStream(stream, quillmark::kKeyFileKey);
    return quillmark::encodeHex(std::string(flags) + std::string(stream.view()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string text;
    switch (data[0] & 3) {
    case 0: text = std::string(rest); break;
    case 1: text = quillmark::encodeHex(rest); break;
    case 2: text = enciphered("&*", rest); break;
    default: text = enciphered(" *", rest); break;
    }
    const auto plain = quillmark::decodeKeyText(text);
    if (!plain) return 0;
    if (static_cast<std::int64_t>(plain->size()) > quillmark::kKeyFileExpandedLimit)
        __builtin_trap();
    if (plain->find('\0') != std::string::npos) __builtin_trap();
    if (quillmark::decodeKeyText(quillmark::encodeKeyText(*plain)) != *plain) __builtin_trap();
    for (const auto& entry : quillmark::parseStoreText(*plain)) {
        if (entry.name.empty() || entry.email.empty() || entry.key.empty()) __builtin_trap();
    }
    (void)quillmark::parseRecipe(*plain);
    return 0;
}
