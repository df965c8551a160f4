#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli_texts.h"
#include "keys/data_folder.h"
#include "keys/public_key_file.h"

namespace quillmark::cli {

// The key files of this run: in the data folder shared with the window (QUILLMARK_DATA_DIR, a
// portable install beside the executable, or the user's data folder).
KeyFiles keyFilesOfThisRun();

// loadKeyStore of the store; a store that cannot be read throws CliError (exit 5, "cannot read
// FILE: reason" in language), the other failures as loadKeyStore.
std::vector<PublicKeyEntry> loadStoreOfThisRun(const KeyFiles& files, Language language);

// The entry of entries that selection names: its whole name or whole e-mail address (UTF-8,
// compared without regard to case), or its number counted from 1 as key list shows it. Throws
// CliError (exit 7) for an empty store; for an ambiguous selection, listing the entries it
// names; for an unknown one, listing at most kMostCandidates close entries (those whose name or
// e-mail address holds the selection, then those a few letters from it).
inline constexpr std::size_t kMostCandidates = 5;
const PublicKeyEntry& selectEntry(const std::vector<PublicKeyEntry>& entries,
                                  const std::string& selection, Language language);

// A stored (Windows-1252) field as printed: UTF-8, escaped by printable().
std::string shownField(std::string_view stored);
// "name <e-mail>" as printed.
std::string ownerOf(const PublicKeyEntry& entry);

// UTF-8 as stored (Windows-1252). Refused with exit 7: a character it cannot hold with
// unrepresentable, bytes that are not UTF-8 with notUtf8; %1 of either names the place.
std::string storedField(const std::string& utf8, const BilingualText& unrepresentable,
                        const BilingualText& notUtf8, Language language);

}  // namespace quillmark::cli
