#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

// Byte layout: docs/formats.md, section 5.2.

struct KeyFiles;

// A public key with its owner: the content of a .pkey file and an entry of the public key
// store. Texts are Windows-1252; the key is a Hex key text (crypto/elliptic_curve.h).
struct PublicKeyEntry {
    std::string name;
    std::string email;
    std::string key;

    friend bool operator==(const PublicKeyEntry&, const PublicKeyEntry&) = default;
};

// The plain text of a .pkey file: name CR LF, e-mail CR LF, key (no line end after it).
std::string publicKeyText(const PublicKeyEntry& entry);

// True when key is the Hex text of a point of the base point's subgroup (upper-case
// hexadecimal, whole groups of four digits, at most 64), as newSessionKey accepts for
// enciphering.
bool isValidPublicKey(std::string_view key);

// The entry of a .pkey file's text (nothing: the file was larger than kMaximumKeyFileSize).
// Throws UserError, with name as detail: texts::publicKeyFileUnreadable when the text does not
// decode, publicKeyFileIncomplete when it is not three lines, publicKeyInvalid when its key is
// not a valid public key; then the limits of a new key pair's owner (checkNewKey):
// publicKeyNameTooLong, publicKeyEmailTooLong (over 100 characters) and
// publicKeyOwnerHasControlCharacter. An empty name or e-mail is accepted, as the store keeps it.
PublicKeyEntry parsePublicKeyFile(const std::optional<std::string>& keyText,
                                  const std::string& name);

// Reads a .pkey file (a regular file, a named pipe or a pipe; bounded) and parses it. Throws
// UserError(texts::publicKeyFileMissing) when it is missing, std::system_error when it cannot
// be read, and parsePublicKeyFile's errors.
PublicKeyEntry readPublicKeyFile(const std::filesystem::path& path);

// Export of the user's public key: a byte copy of Key.pkey.

// The file name proposed for an export: the owner's name without path separators and control
// characters, then ".pkey"; "key.pkey" when nothing is left. Windows-1252.
std::string exportFileName(std::string_view ownerName);
// exportFileName of the owner named in Key.skey ("key.pkey" when it does not decode).
// Throws UserError(texts::noKeyCreated) when Key.skey is missing.
std::string proposedExportName(const KeyFiles& files);
// chosen with ".pkey" appended unless its extension, in upper case, is ".PKEY"
// (friend -> friend.pkey, friend.txt -> friend.txt.pkey, friend.PKEY unchanged).
std::filesystem::path withPublicKeyExtension(const std::filesystem::path& chosen);

// The user's public key file as exported: its bytes, its entry and its time of last change.
struct OwnPublicKey {
    std::string fileText;
    PublicKeyEntry entry;
    std::optional<std::filesystem::file_time_type> changed;
};
// Reads Key.pkey, under the data folder's shared lock so that it belongs to the pair whose
// Key.skey was seen. Throws UserError: texts::noKeyCreated when Key.skey is missing,
// exportSourceMissing when Key.pkey is missing, not a file or not a valid public key file;
// std::system_error when either cannot be read (a folder without permission).
OwnPublicKey readOwnPublicKey(const KeyFiles& files);
// Writes the bytes to target atomically, with the source's time of last change. Throws
// UserError(texts::exportFileExists) when target exists and replaceExisting is false; write
// errors throw std::system_error, an existing file then left as it was.
void writeExportedPublicKey(const OwnPublicKey& own, const std::filesystem::path& target,
                            bool replaceExisting);
// Both: Key.pkey copied byte for byte to withPublicKeyExtension(destination); returns the path
// written.
std::filesystem::path exportPublicKey(const KeyFiles& files,
                                      const std::filesystem::path& destination,
                                      bool replaceExisting);

}  // namespace quillmark
