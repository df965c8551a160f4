/*
 * Parses and validates .pkey public key files and exports the user's own public key. Parsing
 * decodes the key file text and checks its three lines in publicKeyEntryOf, reporting each failure
 * as a UserError. exportPublicKey first reads the pair through readOwnPublicKey, under the shared
 * data folder lock, keeping Key.pkey's exact bytes and its time of last change. It then fixes the
 * extension and has writeExportedPublicKey write the copy atomically.
 */
#include "keys/public_key_file.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <system_error>

#include "crypto/elliptic_curve.h"
#include "io/atomic_file.h"
#include "keys/data_folder.h"
#include "keys/data_folder_lock.h"
#include "keys/key_pair.h"
#include "keys/key_text.h"
#include "texts/key_messages.h"
#include "texts/user_error.h"

namespace quillmark {
namespace {

// Sixty-four digits, that is sixteen groups of four.
constexpr std::size_t kLongestPublicKey = 64;

bool isMissing(const std::system_error& error) {
    return error.code() == std::errc::no_such_file_or_directory;
}

// Lower-case digits are rejected, so a key must be stored in upper case.
bool isUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// The entry of a .pkey file's plain text (nothing: it did not decode).
PublicKeyEntry publicKeyEntryOf(const std::optional<std::string>& plain, const std::string& name) {
    // An empty optional means the text was too large or did not decode; both are reported as
    // unreadable.
    if (!plain) throw UserError(texts::publicKeyFileUnreadable, name);
    const std::vector<std::string> lines = splitKeyLines(*plain);
    // A line end after the key still gives three lines, because splitKeyLines starts no line after
    // a final break; an extra blank line gives four and is reported as incomplete.
    if (lines.size() != 3) throw UserError(texts::publicKeyFileIncomplete, name);
    PublicKeyEntry entry{lines[0], lines[1], lines[2]};
    // The checks run in this order, so a file with several problems reports the first of them:
    // key, name length, e-mail length, control characters.
    if (!isValidPublicKey(entry.key)) throw UserError(texts::publicKeyInvalid, name);
    if (entry.name.size() > kMaximumNameLength) throw UserError(texts::publicKeyNameTooLong, name);
    if (entry.email.size() > kMaximumEmailLength)
        throw UserError(texts::publicKeyEmailTooLong, name);
    if (holdsControlCharacter(entry.name) || holdsControlCharacter(entry.email))
        throw UserError(texts::publicKeyOwnerHasControlCharacter, name);
    return entry;
}

}  // namespace

std::string publicKeyText(const PublicKeyEntry& entry) {
    // There is no line end after the key; splitKeyLines reads this text back as exactly three
    // lines.
    return entry.name + "\r\n" + entry.email + "\r\n" + entry.key;
}

bool isValidPublicKey(std::string_view key) {
    // The cheap shape checks come before the curve check; for example, 62 digits fail here on size
    // % 4.
    if (key.empty() || key.size() > kLongestPublicKey || key.size() % 4 != 0) return false;
    for (char c : key) {
        if (!isUpperHexDigit(c)) return false;
    }
    // No session key comes from a key that is not a point of the base point's subgroup.
    return newSessionKey(key).has_value();
}

PublicKeyEntry parsePublicKeyFile(const std::optional<std::string>& keyText,
                                  const std::string& name) {
    // A file too large to read arrives as nothing and is passed on as nothing, so it is reported
    // as unreadable.
    return publicKeyEntryOf(keyText ? decodeKeyText(*keyText) : std::nullopt, name);
}

PublicKeyEntry readPublicKeyFile(const std::filesystem::path& path) {
    std::optional<std::string> text;
    try {
        // AnyStream accepts named pipes and /dev/fd/N, so a key can be piped in.
        text = readKeyFileText(path, KeyFileSource::AnyStream);
    } catch (const std::system_error& error) {
        // Only a missing file becomes a UserError; other read errors are rethrown unchanged.
        if (isMissing(error)) throw UserError(texts::publicKeyFileMissing, path.string());
        throw;
    }
    return parsePublicKeyFile(text, path.string());
}

std::string exportFileName(std::string_view ownerName) {
    std::string name;
    for (char c : ownerName) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes at or above 0x80 are kept as Windows-1252 text; "A/B" becomes "AB.pkey", and a
        // name made only of removed characters becomes "key.pkey".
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
        // Any other read error leaves recipe empty, and the proposal falls back to "key.pkey".
        if (isMissing(error)) throw UserError(texts::noKeyCreated);
    }
    return exportFileName(recipe ? recipe->name : std::string());
}

std::filesystem::path withPublicKeyExtension(const std::filesystem::path& chosen) {
    std::string extension = chosen.extension().string();
    // toupper works per byte, so ".Pkey" and ".pKeY" both match and are kept as they are.
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension == ".PKEY") return chosen;
    std::filesystem::path result = chosen;
    result += ".pkey";
    return result;
}

OwnPublicKey readOwnPublicKey(const KeyFiles& files) {
    // Both files of one pair: a creation replaces them under the exclusive lock.
    const DataFolderLock lock(files.folder, DataFolderLock::Kind::Shared);
    struct stat info {};
    if (::stat(files.secretKey.c_str(), &info) != 0) {
        // ENOTDIR covers a path component that is a file; both errors mean there is no key pair.
        if (errno == ENOENT || errno == ENOTDIR) throw UserError(texts::noKeyCreated);
        throw std::system_error(errno, std::generic_category(),
                                "Cannot open " + files.secretKey.string());
    }
    OwnPublicKey own;
    std::optional<std::string> text;
    try {
        // This read uses RegularFile, so a pipe or device at Key.pkey throws EINVAL at once, which
        // is mapped to exportSourceMissing below.
        text = readKeyFileText(files.publicKey);
    } catch (const std::system_error& error) {
        if (isMissing(error) || error.code() == std::errc::invalid_argument)
            throw UserError(texts::exportSourceMissing, files.publicKey.string());
        throw;
    }
    // The bytes checked are the bytes copied.
    try {
        // Every parse failure collapses into exportSourceMissing for Key.pkey.
        own.entry = parsePublicKeyFile(text, files.publicKey.string());
    } catch (const UserError&) {
        throw UserError(texts::exportSourceMissing, files.publicKey.string());
    }
    // text is engaged here, because an empty optional would already have thrown as unreadable.
    own.fileText = std::move(*text);
    std::error_code unknown;
    // The error_code overload is used so that an unknown time leaves changed empty and no time is
    // copied, instead of failing the export.
    own.changed = std::filesystem::last_write_time(files.publicKey, unknown);
    if (unknown) own.changed.reset();
    return own;
}

void writeExportedPublicKey(const OwnPublicKey& own, const std::filesystem::path& target,
                            bool replaceExisting) {
    std::error_code ignored;
    // exists with an error_code returns false when it cannot tell, so such a target counts as
    // absent.
    if (!replaceExisting && std::filesystem::exists(target, ignored)) {
        throw UserError(texts::exportFileExists, target.string());
    }
    AtomicFileWriter copy(target);
    copy.write(own.fileText);
    copy.commit();
    // The copy carries the source's time of last change, as a file copier gives it.
    if (own.changed) std::filesystem::last_write_time(target, *own.changed, ignored);
}

std::filesystem::path exportPublicKey(const KeyFiles& files,
                                      const std::filesystem::path& destination,
                                      bool replaceExisting) {
    // All reading and validation finish before the target is touched, so a bad source writes
    // nothing.
    const OwnPublicKey own = readOwnPublicKey(files);
    const std::filesystem::path target = withPublicKeyExtension(destination);
    writeExportedPublicKey(own, target, replaceExisting);
    return target;
}

}  // namespace quillmark
