#pragma once

#include <filesystem>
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

// Reads a .pkey file. Throws UserError: texts::publicKeyFileUnreadable when it cannot be read or
// does not decode, publicKeyFileIncomplete when its text is not three lines, publicKeyInvalid
// when its key is not a valid public key (each with the file's name as detail).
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

// Copies Key.pkey byte for byte to withPublicKeyExtension(destination), atomically, with the
// source's time of last change; returns the path written. Throws UserError: texts::noKeyCreated
// without Key.skey, exportSourceMissing when Key.pkey is missing or not a valid public key
// file, exportFileExists when the file exists and replaceExisting is false. Write errors throw
// std::system_error; an existing file is then left as it was.
std::filesystem::path exportPublicKey(const KeyFiles& files,
                                      const std::filesystem::path& destination,
                                      bool replaceExisting);

}  // namespace quillmark
