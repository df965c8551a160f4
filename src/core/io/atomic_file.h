#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "io/file_error.h"

namespace quillmark {

// An open file descriptor, closed on destruction.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes, throwing std::system_error naming path when the close reports an error.
    void close(const std::filesystem::path& path);

private:
    int fd_ = -1;
};

// Opens path read-only; throws std::system_error naming it.
UniqueFd openForReading(const std::filesystem::path& path);

// The start of every temporary name made for a file named fileName: ".~<fileName>.".
std::string temporaryPrefixFor(std::string_view fileName);
// A fresh temporary name for fileName: its prefix and 8 random letters or digits.
std::string temporaryNameFor(std::string_view fileName);

// Replaces a file atomically: the new content goes to a uniquely named file beside the target,
// which commit() renames over the target (after flushing it to disk when a target exists). Until
// then the target is untouched; destroying the writer without a commit removes the temporary
// file, and so does SIGINT, SIGTERM or SIGHUP once removeTemporariesOnTermination has run.
// Errors throw FileError (a std::system_error) naming the file.
//
// A target that is a symbolic link is written through: the file it leads to (through any chain
// of links) is replaced in its own folder and the link stays. A dangling link gets the file it
// names.
//
// A target that is a FIFO or a character device (a terminal, /dev/null) is no file to replace:
// it is opened and written directly, and stays what it is; a failure cannot take back what it
// has received. A socket or a block device is refused with UserError(texts::notAFileToWrite).
//
// Permission bits, which the temporary file has from its creation on so that the content is
// never more open than the file it ends in: a replaced file keeps its own, narrowed to
// sourceMode when one is given (the bits of a file whose content is copied, so that a copy of a
// private picture stays private); a new file gets sourceMode, or 0666, less the umask.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path target,
                              std::optional<mode_t> sourceMode = std::nullopt);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(std::span<const std::uint8_t> bytes);
    void write(std::string_view bytes);
    // Appends the bytes of source from offset to its end, in the kernel when it can.
    void copyFrom(int source, std::int64_t offset);
    // Appends count bytes of source from offset, in the kernel when it can; a source that ends
    // before them throws std::system_error (EIO).
    void copyRange(int source, std::int64_t offset, std::int64_t count);

    // True when the target is written directly (a FIFO or a character device).
    bool writesDirectly() const { return direct_; }

    // Gives the new file these permission bits now and at commit(), instead of the target's.
    void setPermissions(unsigned mode);
    // Puts the content on disk and closes the file: commit() then only renames it. For replacing
    // several files together, each prepared before any is renamed.
    void prepare();
    void commit();

    // The file written until commit(); empty when the target is written directly.
    const std::filesystem::path& temporaryPath() const { return temporary_; }

private:
    [[noreturn]] void fail(FileAction action, int error) const;
    // The bits the written file ends with when it replaces one of mode existing.
    mode_t keptMode(mode_t existing) const;

    std::filesystem::path target_;
    std::filesystem::path file_;
    std::filesystem::path temporary_;
    std::optional<mode_t> sourceMode_;
    UniqueFd fd_;
    int registration_ = -1;
    bool direct_ = false;
    bool prepared_ = false;
    bool committed_ = false;
    int permissions_ = -1;  // -1: kept from the replaced file
};

}  // namespace quillmark
