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

// The entries of the store file: none when it is missing or empty. Throws UserError, with the
// file's name: texts::keyStoreCorrupt when it does not decode (or is larger than a key file can
// be), keyStoreNotAFile when it is not a regular file (a named pipe is refused at once, never
// waited on); std::system_error when it cannot be read (no permission, say). Such a file is
// never written by addPublicKey or deletePublicKey.
std::vector<PublicKeyEntry> loadKeyStore(const std::filesystem::path& store);

// Adds an entry to the store: under the store folder's exclusive DataFolderLock (the folder
// made when missing; stale temporaries removed), the store is read, the entry appended and the
// store replaced atomically. Throws UserError(texts::keyAlreadyEntered) when an entry with the
// same three fields is stored (a blank and an empty field are alike), keyStoreFull when the
// store would be larger than its reader accepts (it is left unchanged). Returns the entry as
// stored.
PublicKeyEntry addPublicKey(const PublicKeyEntry& entry, const std::filesystem::path& store);
// addPublicKey of the key of a .pkey file (readPublicKeyFile's checks and errors).
PublicKeyEntry importPublicKey(const std::filesystem::path& publicKeyFile,
                               const std::filesystem::path& store);

// Removes the first stored entry equal to entry (store read just before, under the lock as
// addPublicKey); the store file is removed when no entry is left. Throws
// UserError(texts::keyNotInStore) when none is equal.
void deletePublicKey(const PublicKeyEntry& entry, const std::filesystem::path& store);

}  // namespace quillmark
