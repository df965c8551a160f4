#pragma once

#include <string>
#include <vector>

#include "cli_texts.h"
#include "keys/data_folder.h"
#include "keys/public_key_file.h"

namespace quillmark::cli {

// The key files of this run: in the data folder shared with the window (QUILLMARK_DATA_DIR, a
// portable install beside the executable, or the user's data folder).
KeyFiles keyFilesOfThisRun();

// The entry of entries that selection names: its whole name or whole e-mail address (UTF-8,
// compared without regard to case), or its number counted from 1 as key list shows it. Throws
// CliError (exit 7) for an empty store, and for an unknown or ambiguous selection, listing the
// candidates.
const PublicKeyEntry& selectEntry(const std::vector<PublicKeyEntry>& entries,
                                  const std::string& selection, Language language);

// "name <e-mail>" in UTF-8.
std::string ownerOf(const PublicKeyEntry& entry);

// UTF-8 as stored (Windows-1252); a character it cannot hold is refused (exit 7) with refusal,
// whose %1 names the character and its place.
std::string storedField(const std::string& utf8, const BilingualText& refusal, Language language);

}  // namespace quillmark::cli
