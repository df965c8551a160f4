// Key file decoding on arbitrary input. The first byte chooses how the rest is used:
//   0 the key file's text itself;
//   1 the serialised archive, written as hexadecimal text;
//   2 a compressed archive body, enciphered here under the key file key (reaches the expansion
//     and its limit);
//   3 a plain archive body, enciphered here (reaches the entry reading).
// Nothing may throw; what decodes stays within the limit and encodes back to itself; the
// readers of the decoded text (store, key pair recipe) take any text. Then the text is a store
// on disk: it is listed, a key is added and the first entry deleted; the list is what its plain
// text holds, and each change keeps every other entry in order.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/blowfish_stream.h"
#include "crypto/elliptic_curve.h"
#include "io/hex_text.h"
#include "io/memory_stream.h"
#include "keys/key_pair.h"
#include "keys/key_store.h"
#include "keys/key_text.h"
#include "texts/key_messages.h"
#include "texts/user_error.h"

namespace {

using quillmark::PublicKeyEntry;

// A folder of this run's own, with the store and a key to add.
struct Scratch {
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "key-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) __builtin_trap();
        folder = pattern;
        store = folder / "Keys.dat";
        added = {"Fuzz", "fuzz@example.org",
                 quillmark::deriveKeyPair("key_text_fuzz pass phrase").publicKey};
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    std::filesystem::path store;
    PublicKeyEntry added;
};

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The store's entries after a change; a change that leaves it unreadable is a fault.
std::vector<PublicKeyEntry> storedEntries(const std::filesystem::path& store) {
    try {
        return quillmark::loadKeyStore(store);
    } catch (const quillmark::UserError&) {
        __builtin_trap();
    }
}

void changeTheStore(const std::string& text, const std::optional<std::string>& plain) {
    static const Scratch scratch;
    {
        std::ofstream out(scratch.store, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::vector<PublicKeyEntry> listed;
    try {
        listed = quillmark::loadKeyStore(scratch.store);
    } catch (const quillmark::UserError& error) {
        // Only a text that does not decode is refused, and it is never written over.
        if (plain || error.text() != quillmark::texts::keyStoreCorrupt) __builtin_trap();
        try {
            quillmark::addPublicKey(scratch.added, scratch.store);
            __builtin_trap();
        } catch (const quillmark::UserError&) {
        }
        if (fileBytes(scratch.store) != text) __builtin_trap();
        return;
    }
    if (plain ? listed != quillmark::parseStoreText(*plain) : !listed.empty()) __builtin_trap();

    std::vector<PublicKeyEntry> expected = listed;
    try {
        quillmark::addPublicKey(scratch.added, scratch.store);
        expected.push_back(scratch.added);
    } catch (const quillmark::UserError& error) {
        const bool known = error.text() == quillmark::texts::keyAlreadyEntered &&
                           std::find(listed.begin(), listed.end(), scratch.added) != listed.end();
        if (!known && error.text() != quillmark::texts::keyStoreFull) __builtin_trap();
        if (fileBytes(scratch.store) != text) __builtin_trap();
    }
    if (storedEntries(scratch.store) != expected) __builtin_trap();

    if (expected.empty()) return;
    quillmark::deletePublicKey(expected.front(), scratch.store);
    expected.erase(expected.begin());
    if (expected.empty() ? std::filesystem::exists(scratch.store)
                         : storedEntries(scratch.store) != expected) {
        __builtin_trap();
    }
}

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
    const bool storable =
        !plain || static_cast<std::int64_t>(text.size()) <= quillmark::kMaximumKeyFileSize;
    if (storable) changeTheStore(text, plain);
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
