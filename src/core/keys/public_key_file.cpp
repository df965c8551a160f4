#include "keys/public_key_file.h"

#include <cctype>
#include <system_error>

#include "crypto/elliptic_curve.h"
#include "io/atomic_file.h"
#include "keys/data_folder.h"
#include "keys/key_pair.h"
#include "keys/key_text.h"
#include "texts/key_messages.h"
#include "texts/user_error.h"

namespace quillmark {
namespace {

constexpr std::size_t kLongestPublicKey = 64;

bool isMissing(const std::system_error& error) {
    return error.code() == std::errc::no_such_file_or_directory;
}

bool isUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// The entry of a .pkey file's plain text (nothing: it did not decode).
PublicKeyEntry publicKeyEntryOf(const std::optional<std::string>& plain,
                                const std::filesystem::path& path) {
    if (!plain) throw UserError(texts::publicKeyFileUnreadable, path.string());
    const std::vector<std::string> lines = splitKeyLines(*plain);
    if (lines.size() != 3) throw UserError(texts::publicKeyFileIncomplete, path.string());
    PublicKeyEntry entry{lines[0], lines[1], lines[2]};
    if (!isValidPublicKey(entry.key)) throw UserError(texts::publicKeyInvalid, path.string());
    return entry;
}

}  // namespace

std::string publicKeyText(const PublicKeyEntry& entry) {
    return entry.name + "\r\n" + entry.email + "\r\n" + entry.key;
}

bool isValidPublicKey(std::string_view key) {
    if (key.empty() || key.size() > kLongestPublicKey || key.size() % 4 != 0) return false;
    for (char c : key) {
        if (!isUpperHexDigit(c)) return false;
    }
    // No session key comes from a key that is not a point of the base point's subgroup.
    return newSessionKey(key).has_value();
}

PublicKeyEntry readPublicKeyFile(const std::filesystem::path& path) {
    std::optional<std::string> plain;
    try {
        plain = loadKeyFile(path);
    } catch (const std::system_error& error) {
        throw UserError(texts::publicKeyFileUnreadable,
                        path.string() + " (" + error.code().message() + ")");
    }
    return publicKeyEntryOf(plain, path);
}

std::string exportFileName(std::string_view ownerName) {
    std::string name;
    for (char c : ownerName) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) continue;
        name += c;
    }
    return (name.empty() ? std::string("key") : name) + ".pkey";
}

std::string proposedExportName(const KeyFiles& files) {
    std::optional<KeyRecipe> recipe;
    try {
        recipe = loadRecipe(files.secretKey);
    } catch (const std::system_error& error) {
        if (isMissing(error)) throw UserError(texts::noKeyCreated);
    }
    return exportFileName(recipe ? recipe->name : std::string());
}

std::filesystem::path withPublicKeyExtension(const std::filesystem::path& chosen) {
    std::string extension = chosen.extension().string();
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension == ".PKEY") return chosen;
    std::filesystem::path result = chosen;
    result += ".pkey";
    return result;
}

std::filesystem::path exportPublicKey(const KeyFiles& files,
                                      const std::filesystem::path& destination,
                                      bool replaceExisting) {
    std::error_code ignored;
    if (!std::filesystem::exists(files.secretKey, ignored)) throw UserError(texts::noKeyCreated);
    // The bytes checked are the bytes copied.
    std::optional<std::string> text;
    try {
        text = readKeyFileText(files.publicKey);
        publicKeyEntryOf(text ? decodeKeyText(*text) : std::nullopt, files.publicKey);
    } catch (const std::exception&) {
        throw UserError(texts::exportSourceMissing, files.publicKey.string());
    }
    const std::filesystem::path target = withPublicKeyExtension(destination);
    if (!replaceExisting && std::filesystem::exists(target, ignored)) {
        throw UserError(texts::exportFileExists, target.string());
    }
    const auto changed = std::filesystem::last_write_time(files.publicKey, ignored);

    AtomicFileWriter copy(target);
    copy.write(*text);
    copy.commit();
    // The copy carries the source's time of last change, as a file copier gives it.
    if (!ignored) std::filesystem::last_write_time(target, changed, ignored);
    return target;
}

}  // namespace quillmark
