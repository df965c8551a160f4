#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace quillmark {

struct KeyFiles;

// Writes Key.skey (mode 0600) and Key.pkey with the given file texts as one change, so that no
// reader and no crash ever finds one file of one pair beside the other of another: the whole
// folder "Personal Keys" is made anew beside it (".~Personal Keys.<random>", with the old
// folder's mode, or 0700), holding the two new files, the other files of the old folder (hard
// links, or copies where the file system has none) and, with keepOld, the old pair under the
// first pair of names Key.skey.bak / Key.pkey.bak, .bak2, .bak3, ... free for both; everything
// is put on disk, then the new folder takes the old one's place with one
// renameat2(RENAME_EXCHANGE) and the old folder is removed. Where the file system has no such
// exchange, the old folder is first renamed aside (".~Personal Keys.old.<random>", which
// removeStaleTemporaries puts back after a crash) and the new one renamed in.
//
// Call with the data folder's exclusive DataFolderLock held. Returns the backups' paths (in
// "Personal Keys"). Every failure throws UserError: texts::keyPairNotWritten when a pair was
// there (it is left whole), keyPairNotCreated when there was none (nothing is left); the cause
// is the detail. An entry of "Personal Keys" that is neither a file nor a symbolic link cannot
// be carried over and fails the change.
std::vector<std::filesystem::path> writeKeyPair(const KeyFiles& files,
                                                std::string_view secretKeyFile,
                                                std::string_view publicKeyFile, bool keepOld);

}  // namespace quillmark
