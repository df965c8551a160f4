/*
 * Replaces the user's key pair by building a whole new "Personal Keys" folder beside the old one
 * and swapping it in, so a reader finds either the old pair or the new one. writeKeyPair first
 * notes whether a pair may exist. writePair then makes the staging folder, writes both new files
 * to disk and carries every other entry of the old folder over, adding the old pair under a free
 * .bak suffix when keepOld is set. It syncs staging and exchanges it with the old folder, falling
 * back to two renames. Helpers throw FileError on failed system calls, and writeKeyPair turns any
 * std::system_error into a UserError.
 */
#include "keys/key_pair_writer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "io/atomic_file.h"
#include "io/file_error.h"
#include "keys/data_folder.h"
#include "keys/stale_temporaries.h"
#include "texts/key_messages.h"
#include "texts/user_error.h"

namespace quillmark {
namespace {

// The highest backup number freeBackupSuffix tries: .bak through .bak999, after which the backup
// fails with EEXIST.
constexpr int kLongestBackupNumber = 999;

[[noreturn]] void throwError(int error, FileAction action, const std::filesystem::path& path) {
    throw FileError(error, action, path);
}

// Appends to the last component's text, so "Key.skey" with ".bak2" becomes "Key.skey.bak2" rather
// than having an extension replaced.
std::filesystem::path withSuffix(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// lstat reports a symbolic link as itself, which lets writePair and carryOver tell links from
// files. A missing entry gives nullopt, and any other error throws.
std::optional<struct stat> statusOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) return info;
    if (errno == ENOENT) return std::nullopt;
    throwError(errno, FileAction::Read, path);
}

// The names in a folder; a folder that cannot be listed fails, so that nothing is dropped.
std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    // directory_iterator throws on a folder it cannot list instead of yielding a partial set.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

void syncFolder(const std::filesystem::path& folder) {
    // fsync on the folder puts its entries (new names, renames) on disk, not only the files'
    // contents.
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd || ::fsync(fd.get()) != 0) throwError(errno, FileAction::Write, folder);
}

void writeAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // A write interrupted before any byte is retried; a short write drops only what was
        // written and loops for the rest.
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) throwError(errno, FileAction::Write, path);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// A new file holding bytes, on disk: with exactly mode, or 0666 less the umask.
void writeNewFile(const std::filesystem::path& path, std::string_view bytes,
                  std::optional<mode_t> mode) {
    UniqueFd fd(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode.value_or(0666) & 0777));
    if (!fd) throwError(errno, FileAction::Create, path);
    // Only when a mode is given is it set exactly: an old Key.pkey of 0644 under umask 077 is
    // created 0600, then set to 0644.
    if (mode && ::fchmod(fd.get(), *mode & 07777) != 0)
        throwError(errno, FileAction::SetMode, path);
    writeAll(fd.get(), bytes, path);
    // The bytes reach disk before the folder holding them is synced and swapped in.
    if (::fsync(fd.get()) != 0) throwError(errno, FileAction::Write, path);
    fd.close(path);
}

void copyFile(const std::filesystem::path& from, const std::filesystem::path& to, mode_t mode) {
    // Reads the whole file into memory, then writes it as a new file with the given permission
    // bits.
    const UniqueFd source = openForReading(from);
    std::string bytes;
    std::array<char, 65536> buffer;
    for (;;) {
        const ssize_t got = ::read(source.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throwError(errno, FileAction::Read, from);
        if (got == 0) break;
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    writeNewFile(to, bytes, mode);
}

// The entry from under the name to: a hard link to a file (a copy where the file system has
// none), the same target for a symbolic link.
void carryOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    const std::optional<struct stat> info = statusOf(from);
    if (!info) throwError(ENOENT, FileAction::Read, from);
    if (S_ISREG(info->st_mode)) {
        // A hard link shares the data without copying. EEXIST means the name is already taken in
        // staging, so there is nothing to copy onto; any other link failure falls back to a copy.
        if (::link(from.c_str(), to.c_str()) == 0) return;
        if (errno == EEXIST) throwError(errno, FileAction::Create, to);
        copyFile(from, to, info->st_mode & 07777);
    } else if (S_ISLNK(info->st_mode)) {
        // The link is recreated with the same target text, relative or absolute, so it resolves as
        // before from the new folder.
        std::filesystem::create_symlink(std::filesystem::read_symlink(from), to);
    } else {
        // Folders, pipes, sockets and devices cannot be carried over, and the whole change fails
        // with EINVAL.
        throwError(EINVAL, FileAction::Read, from);
    }
}

// The first suffix ".bak", ".bak2", ... free for both files among names.
std::string freeBackupSuffix(const std::set<std::string>& names, const KeyFiles& files) {
    // One suffix must be free for both names: with Key.skey.bak taken but not Key.pkey.bak, number
    // 1 is skipped and .bak2 is tried.
    for (int number = 1; number <= kLongestBackupNumber; ++number) {
        const std::string suffix = number == 1 ? ".bak" : ".bak" + std::to_string(number);
        if (!names.contains("Key.skey" + suffix) && !names.contains("Key.pkey" + suffix))
            return suffix;
    }
    throwError(EEXIST, FileAction::Create, files.secretKey.string() + ".bak");
}

// A folder made in place under a temporary name for forName, removed with what it holds when it
// goes.
class FolderBeside {
public:
    // Up to 100 names are tried. Only EEXIST leads to another try; any other mkdir error stops at
    // once.
    FolderBeside(const std::filesystem::path& place, std::string_view forName) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = place / temporaryNameFor(forName);
            if (::mkdir(path_.c_str(), 0700) == 0) return;
            if (errno != EEXIST) break;
        }
        const int error = errno;
        path_.clear();
        throwError(error, FileAction::Create, place);
    }
    // After swapIn this name holds the old folder, which goes here. After moveIn the name is gone,
    // so nothing is removed. Errors are ignored so that the destructor never throws.
    ~FolderBeside() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    FolderBeside(const FolderBeside&) = delete;
    FolderBeside& operator=(const FolderBeside&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// These errors mean the rename flag is not offered, which selects the plain-rename fallback; any
// other error is a real failure.
bool lacksExchange(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// Puts the folder made at staging in place of folder (which exists); staging then names the old
// folder.
void swapIn(const std::filesystem::path& staging, const std::filesystem::path& folder) {
    // RENAME_EXCHANGE swaps both names at once, so there is never a moment without a folder.
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) == 0)
        return;
    if (!lacksExchange(errno)) throwError(errno, FileAction::Replace, folder);
    // Two renames: between them the pair is missing, never mixed.
    const std::filesystem::path aside =
        folder.parent_path() / temporaryNameFor(kPersonalKeysMovedAside);
    // The old folder is moved aside first because rename cannot replace a folder that is not
    // empty.
    if (::rename(folder.c_str(), aside.c_str()) != 0)
        throwError(errno, FileAction::Replace, folder);
    if (::rename(staging.c_str(), folder.c_str()) != 0) {
        const int error = errno;
        // The old folder is put back so the old pair stays in place, and the first error is
        // reported.
        if (::rename(aside.c_str(), folder.c_str()) != 0) {
            throwError(errno, FileAction::Replace, folder);
        }
        throwError(error, FileAction::Replace, folder);
    }
    std::error_code ignored;
    std::filesystem::remove_all(aside, ignored);
}

void moveIn(const std::filesystem::path& staging, const std::filesystem::path& folder) {
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, folder.c_str(), RENAME_NOREPLACE) == 0)
        return;
    if (!lacksExchange(errno) || ::rename(staging.c_str(), folder.c_str()) != 0)
        throwError(errno, FileAction::Create, folder);
}

std::vector<std::filesystem::path> writePair(const KeyFiles& files, std::string_view secretKeyFile,
                                             std::string_view publicKeyFile, bool keepOld) {
    std::filesystem::create_directories(files.folder);
    // A "Personal Keys" that is a link to a folder elsewhere stays one: its target is replaced.
    std::filesystem::path folder = files.personalKeys;
    std::optional<struct stat> existing = statusOf(folder);
    if (existing && S_ISLNK(existing->st_mode)) {
        // canonical resolves the whole chain, so staging is made beside the real target and the
        // link itself is left untouched.
        folder = std::filesystem::canonical(folder);
        existing = statusOf(folder);
    }
    if (existing && !S_ISDIR(existing->st_mode)) throwError(ENOTDIR, FileAction::Replace, folder);

    // Staging is made in the same parent as the folder it replaces, so the final rename stays
    // within one file system.
    FolderBeside staging(folder.parent_path(), files.personalKeys.filename().string());
    if (existing) {
        if (::chown(staging.path().c_str(), existing->st_uid, existing->st_gid) != 0) {
            // Only root may give the folder to its owner; anyone else owns it already.
        }
        // The new folder takes the old one's permission bits, e.g. 0750 stays 0750. Without an old
        // folder it keeps 0700.
        if (::chmod(staging.path().c_str(), existing->st_mode & 07777) != 0)
            throwError(errno, FileAction::SetMode, staging.path());
    }
    // The old Key.pkey's mode carries over only when it is a regular file; otherwise the new one
    // gets 0666 less the umask.
    const std::optional<struct stat> oldPublic =
        existing ? statusOf(folder / "Key.pkey") : std::nullopt;
    writeNewFile(staging.path() / "Key.skey", secretKeyFile, 0600);
    writeNewFile(staging.path() / "Key.pkey", publicKeyFile,
                 oldPublic && S_ISREG(oldPublic->st_mode)
                     ? std::optional<mode_t>(oldPublic->st_mode & 07777)
                     : std::nullopt);

    std::vector<std::filesystem::path> backups;
    if (existing) {
        // One listing serves both the carrying over and the choice of backup suffix.
        const std::set<std::string> names = namesIn(folder);
        for (const std::string& name : names) {
            // The old pair is left out and the names isKeyFileTemporary matches are dropped; all
            // of these vanish with the old folder.
            if (name == "Key.skey" || name == "Key.pkey" || isKeyFileTemporary(name, files))
                continue;
            carryOver(folder / name, staging.path() / name);
        }
        if (keepOld) {
            const std::string suffix = freeBackupSuffix(names, files);
            for (const char* name : {"Key.skey", "Key.pkey"}) {
                if (!names.contains(name)) continue;
                // Each backup is placed inside staging, so it ends up in the new folder. A half of
                // the old pair that is missing gets no backup.
                carryOver(folder / name, staging.path() / (name + suffix));
                // Paths are reported under files.personalKeys, not the resolved target, so a
                // linked folder's backups keep the user's path.
                backups.push_back(withSuffix(files.personalKeys / name, suffix));
            }
        }
    }
    syncFolder(staging.path());
    if (existing) {
        swapIn(staging.path(), folder);  // staging now names the old folder, removed with it
    } else {
        moveIn(staging.path(), folder);
    }
    // Syncs the parent so that the swap or move itself is on disk.
    syncFolder(folder.parent_path());
    return backups;
}

// True unless both files are known to be missing.
bool mayHoldAPair(const KeyFiles& files) {
    for (const auto& file : {files.secretKey, files.publicKey}) {
        struct stat info {};
        // Any lstat error other than ENOENT or ENOTDIR counts as a possible pair.
        if (::lstat(file.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR)) return true;
    }
    return false;
}

}  // namespace

std::vector<std::filesystem::path> writeKeyPair(const KeyFiles& files,
                                                std::string_view secretKeyFile,
                                                std::string_view publicKeyFile, bool keepOld) {
    // This is decided before writePair changes anything, so the message describes the state the
    // user had.
    const bool hadPair = mayHoldAPair(files);
    try {
        return writePair(files, secretKeyFile, publicKeyFile, keepOld);
    } catch (const std::system_error& error) {
        throw UserError(hadPair ? texts::keyPairNotWritten : texts::keyPairNotCreated, error.what(),
                        std::current_exception());
    }
}

}  // namespace quillmark
