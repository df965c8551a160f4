#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "keys/public_key_file.h"

namespace quillmark {

// Byte layout: docs/formats.md, section 5.2.

// The public key store "Keys.dat": a key file whose plain text is triples of lines (name,
// e-mail, key), every line followed by CR LF. It is read in steps of three lines and a triple
// whose name is empty is skipped; an empty e-mail or key reads as a blank (" "), as the list it
// was written from stored empty cells. Entries are identified by their content, never by a
// position among the shown ones.

// The entries of a store's plain text, in order.
std::vector<PublicKeyEntry> parseStoreText(std::string_view plain);
// The plain text of a store holding entries (empty fields written as one blank).
std::string storeText(const std::vector<PublicKeyEntry>& entries);

// The entries of the store file: none when it is missing or empty. Throws UserError
// (texts::keyStoreCorrupt, with the file's name) when it exists but cannot be read or does not
// decode; such a file is never written by importPublicKey or deletePublicKey.
std::vector<PublicKeyEntry> loadKeyStore(const std::filesystem::path& store);

// Adds the key of a .pkey file (readPublicKeyFile's checks and errors) to the store: the store
// is read just before, the entry appended and the store replaced atomically (its folder made
// when missing). Throws UserError(texts::keyAlreadyEntered) when an entry with the same three
// fields is stored (a blank and an empty field are alike). Returns the entry as stored.
PublicKeyEntry importPublicKey(const std::filesystem::path& publicKeyFile,
                               const std::filesystem::path& store);

// Removes the first stored entry equal to entry (store read just before); the store file is
// removed when no entry is left. Throws UserError(texts::keyNotInStore) when none is equal.
void deletePublicKey(const PublicKeyEntry& entry, const std::filesystem::path& store);

}  // namespace quillmark
