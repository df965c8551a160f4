/*
 * Writes a file so that readers see either the old content or the new. Bytes go to a randomly
 * named temporary file beside the target, and commit renames it over the link-resolved target;
 * FIFOs and character devices are written in place. The temporary is registered for removal on
 * termination, and termination signals are blocked around its creation, unlink and rename so the
 * registry stays in step with the disk. The caller writes or copies, optionally sets permissions,
 * then calls prepare and commit (commit runs prepare itself). A writer destroyed before commit
 * removes its temporary. UniqueFd owns the descriptors.
 */
#include "io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "io/file_error.h"
#include "io/termination_cleanup.h"
#include "texts/messages.h"
#include "texts/user_error.h"

namespace quillmark {
namespace {

// The file path leads to through symbolic links, or path itself when it is no link.
std::filesystem::path followLinks(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    // A chain of more than 40 links fails with ELOOP. A path that does not exist is not a link, so
    // a new file's own path is returned.
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code error;
        if (!std::filesystem::is_symlink(current, error)) return current;
        const std::filesystem::path next = std::filesystem::read_symlink(current, error);
        if (error) throw FileError(error.value(), FileAction::FollowLinks, current);
        // A relative link target is resolved against the directory that holds the link.
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    throw FileError(ELOOP, FileAction::FollowLinks, path);
}

bool retryableWithPlainCopy(int error) {
    // These are the copy_file_range errors after which copyRange falls back to its pread copy.
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
           error == EBADF || error == EPERM;
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
}

void UniqueFd::close(const std::filesystem::path& path) {
    if (fd_ < 0) return;
    // The descriptor is released before close, so a failed close is never retried by the
    // destructor.
    if (::close(release()) != 0) throw FileError(errno, FileAction::Close, path);
}

std::string temporaryPrefixFor(std::string_view fileName) {
    // The name is cut to 200 bytes, so the full temporary name (prefix plus 8 letters) is at most
    // 211 bytes.
    return ".~" + std::string(fileName.substr(0, 200)) + ".";
}

std::string temporaryNameFor(std::string_view fileName) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Each thread seeds its own generator once.
    thread_local std::mt19937_64 random(std::random_device{}());
    std::string name = temporaryPrefixFor(fileName);
    for (int i = 0; i < 8; ++i) name += letters[random() % (sizeof letters - 1)];
    return name;
}

UniqueFd openForReading(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) throw FileError(errno, FileAction::Open, path);
    return fd;
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target, std::optional<mode_t> sourceMode)
    : target_(std::move(target)), file_(followLinks(target_)), sourceMode_(sourceMode) {
    // An empty file name means the path ends in a separator.
    if (file_.filename().empty()) throw FileError(EISDIR, FileAction::Create, target_);
    struct stat existing {};
    const bool replaces = ::stat(file_.c_str(), &existing) == 0;
    if (replaces && (S_ISFIFO(existing.st_mode) || S_ISCHR(existing.st_mode))) {
        fd_ = UniqueFd(::open(file_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
        if (!fd_) throw FileError(errno, FileAction::Open, target_);
        direct_ = true;
        return;
    }
    if (replaces && (S_ISSOCK(existing.st_mode) || S_ISBLK(existing.st_mode))) {
        throw UserError(texts::notAFileToWrite, target_.string());
    }
    // Example: existing mode 0644 with source mode 0600 gives 0600. A new file with no source mode
    // gets 0666, which open then narrows by the umask.
    const mode_t mode = replaces ? keptMode(existing.st_mode) : sourceMode.value_or(0666) & 0777;

    int error = 0;
    // O_EXCL refuses a name that already exists, so only EEXIST leads to another random name, for
    // up to 100 tries.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = file_.parent_path() / temporaryNameFor(file_.filename().string());
        // The absolute path is built before signals are blocked, so that path work stays out of
        // the blocked section.
        const std::string registered = std::filesystem::absolute(temporary_).string();
        const TerminationSignalsBlocked blocked;
        fd_ = UniqueFd(
            ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777));
        if (fd_) {
            registration_ = registerTemporary(registered.c_str());
            // The umask may have narrowed what the replaced file has; it never widens it.
            if (replaces) (void)::fchmod(fd_.get(), mode);
            return;
        }
        error = errno;
        if (error != EEXIST) break;
    }
    temporary_.clear();
    throw FileError(error, FileAction::Create, file_);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (committed_ || temporary_.empty()) return;
    // The descriptor is closed before the unlink.
    fd_ = UniqueFd();
    const TerminationSignalsBlocked blocked;
    ::unlink(temporary_.c_str());
    forgetTemporary(registration_);
}

mode_t AtomicFileWriter::keptMode(mode_t existing) const {
    // Example: existing mode 04755 with no source mode keeps 04755; with source mode 0644 it
    // becomes 0644.
    return existing & (sourceMode_ ? (*sourceMode_ & 07777) : mode_t{07777});
}

void AtomicFileWriter::fail(FileAction action, int error) const {
    throw FileError(error, action, target_);
}

void AtomicFileWriter::write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // Partial writes are continued from where they stopped, and EINTR is retried. fail always
        // throws.
        const ssize_t written = ::write(fd_.get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            fail(FileAction::Write, errno);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

void AtomicFileWriter::write(std::string_view bytes) {
    write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void AtomicFileWriter::copyFrom(int source, std::int64_t offset) {
    struct stat info {};
    if (::fstat(source, &info) != 0) fail(FileAction::Write, errno);
    // Copies from offset to the source's current end; nothing is copied when the size is offset or
    // less.
    if (info.st_size > offset) copyRange(source, offset, info.st_size - offset);
}

void AtomicFileWriter::copyRange(int source, std::int64_t offset, std::int64_t count) {
    const std::int64_t end = offset + count;
    off_t from = static_cast<off_t>(offset);
    // In the kernel while it can; where it cannot (other file systems, special files), by hand.
    while (from < end) {
        // copy_file_range advances from and writes at fd_'s own file position, so the copied bytes
        // follow earlier write calls.
        const ssize_t copied = ::copy_file_range(source, &from, fd_.get(), nullptr,
                                                 static_cast<std::size_t>(end - from), 0);
        if (copied > 0) continue;
        if (copied == 0) break;  // the plain copy below tells an early end
        if (copied < 0 && errno == EINTR) continue;
        if (copied < 0 && !retryableWithPlainCopy(errno)) fail(FileAction::Write, errno);
        break;
    }
    // The buffer is at most 1 MiB, and it is empty when the kernel copy already reached end.
    std::vector<std::uint8_t> buffer(from < end ? std::min<std::int64_t>(end - from, 1 << 20) : 0);
    while (from < end) {
        const ssize_t got =
            ::pread(source, buffer.data(), std::min<std::int64_t>(end - from, buffer.size()), from);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail(FileAction::Write, errno);
        // The source ended before end, so the copy is reported as failing with EIO.
        if (got == 0) fail(FileAction::Write, EIO);
        write(std::span(buffer).first(static_cast<std::size_t>(got)));
        from += got;
    }
}

void AtomicFileWriter::setPermissions(unsigned mode) {
    if (direct_) return;  // a device's or a FIFO's own bits are not ours to change
    if (::fchmod(fd_.get(), mode & 07777) != 0) fail(FileAction::SetMode, errno);
    // Recording the mode stops prepare from replacing it with the kept mode.
    permissions_ = static_cast<int>(mode & 07777);
}

void AtomicFileWriter::prepare() {
    if (prepared_) return;
    if (direct_) {
        fd_.close(target_);
        prepared_ = true;
        return;
    }
    struct stat existing {};
    // The target is checked again here, not in the constructor, because it may have been created
    // or removed since the writer was built.
    const bool replacing = ::stat(file_.c_str(), &existing) == 0;
    if (replacing && permissions_ < 0) {
        // The owner and the group are kept where this process may set them: root sets both, an
        // owner the group when he is one of its members.
        if (::fchown(fd_.get(), existing.st_uid, existing.st_gid) != 0 &&
            ::fchown(fd_.get(), static_cast<uid_t>(-1), existing.st_gid) != 0) {
            // Neither may be set: the replacement belongs to the caller, as a new file would.
        }
        // The mode is set after fchown, because an ownership change can clear the set-user-ID and
        // set-group-ID bits.
        if (::fchmod(fd_.get(), keptMode(existing.st_mode)) != 0) fail(FileAction::SetMode, errno);
    }
    // The old content goes with the rename: the new one must be on disk first, so that a
    // crash leaves one of the two. A new file replaces nothing and needs no such wait.
    if (replacing && ::fsync(fd_.get()) != 0) fail(FileAction::Write, errno);
    // Closing now lets a failing close be reported before the rename.
    fd_.close(temporary_);
    prepared_ = true;
}

void AtomicFileWriter::commit() {
    prepare();
    if (direct_) {
        committed_ = true;
        return;
    }
    // The rename and forgetTemporary run with no termination signal handled between them.
    const TerminationSignalsBlocked blocked;
    if (::rename(temporary_.c_str(), file_.c_str()) != 0) fail(FileAction::Replace, errno);
    forgetTemporary(registration_);
    // committed_ stops the destructor from unlinking the renamed file's old temporary name.
    committed_ = true;
}

}  // namespace quillmark
