#pragma once

#include <filesystem>

#include "io/atomic_file.h"

namespace quillmark {

// The lock of a data folder: flock on the folder itself, held while the object lives and
// released by the system when the process ends, however it ends.
//
// Every change of the key files (the store, the key pair) is made under the exclusive lock, so
// changes never mix; and since every writer of the folder's temporaries holds it while they
// exist, a temporary found by a holder of the exclusive lock belongs to a writer that is gone.
// Readers that take two files as one (the key pair) hold the shared lock.
class DataFolderLock {
public:
    enum class Kind { Exclusive, Shared };

    // Exclusive: creates the folder (and its parents) when missing, waits for the lock; throws
    // std::system_error when the folder cannot be made, opened or locked.
    // Shared: best effort: a folder that cannot be opened (missing, no permission) is not locked
    // and the reads that follow report it.
    explicit DataFolderLock(const std::filesystem::path& folder, Kind kind = Kind::Exclusive);

    // True when the lock is held.
    bool held() const { return static_cast<bool>(folder_); }

private:
    UniqueFd folder_;  // closing it releases the lock
};

}  // namespace quillmark
