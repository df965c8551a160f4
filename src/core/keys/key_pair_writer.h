#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace quillmark {

struct KeyFiles;

// Writes Key.skey (mode 0600) and Key.pkey with the given file texts as one change: "Personal
// Keys" is made (mode 0700) when missing, both new files are written and put on disk beside
// their targets, and only then are both renamed into place. When the second rename fails the
// first is undone, so the old pair (or its absence) is left whole. With keepOld, the old files
// stay under the first free pair of names Key.skey.bak / Key.pkey.bak, .bak2, .bak3, ...;
// their paths are returned. Every failure throws UserError(texts::keyPairNotWritten) naming its
// cause.
std::vector<std::filesystem::path> writeKeyPair(const KeyFiles& files,
                                                std::string_view secretKeyFile,
                                                std::string_view publicKeyFile, bool keepOld);

}  // namespace quillmark
