/*
 * Takes an exclusive or shared flock on a data folder's directory and keeps the locked descriptor
 * as the lock's owner.
 */
#include "keys/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <system_error>

namespace quillmark {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder, Kind kind) {
    // An empty path means the current folder.
    const std::filesystem::path opened = folder.empty() ? "." : folder;
    if (kind == Kind::Exclusive) std::filesystem::create_directories(opened);
    UniqueFd fd(::open(opened.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) {
        if (kind == Kind::Shared) return;
        throw std::system_error(errno, std::generic_category(), "Cannot open " + opened.string());
    }
    const int operation = kind == Kind::Exclusive ? LOCK_EX : LOCK_SH;
    while (::flock(fd.get(), operation) != 0) {
        if (errno == EINTR) continue;
        if (kind == Kind::Shared) return;
        throw std::system_error(errno, std::generic_category(), "Cannot lock " + opened.string());
    }
    // The descriptor is kept only once it is locked, so held() is false after either early return
    // of a shared lock.
    folder_ = std::move(fd);
}

}  // namespace quillmark
