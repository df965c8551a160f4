#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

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
    int release() { const int fd = fd_; fd_ = -1; return fd; }
    // Closes, throwing std::system_error naming path when the close reports an error.
    void close(const std::filesystem::path& path);

private:
    int fd_ = -1;
};

// Opens path read-only; throws std::system_error naming it.
UniqueFd openForReading(const std::filesystem::path& path);

// Replaces a file atomically: the new content goes to a uniquely named file beside the target,
// which commit() renames over the target (after flushing it to disk when a target exists). Until then the target is untouched;
// destroying the writer without a commit removes the temporary file. A replaced target keeps its
// permission bits. Errors throw std::system_error naming the file.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(std::span<const std::uint8_t> bytes);
    void write(std::string_view bytes);
    // Appends the bytes of source from offset to its end, in the kernel when it can.
    void copyFrom(int source, std::int64_t offset);

    // Gives the new file these permission bits now and at commit(), instead of the target's.
    void setPermissions(unsigned mode);
    // Puts the content on disk and closes the file: commit() then only renames it. For replacing
    // several files together, each prepared before any is renamed.
    void prepare();
    void commit();

    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& temporaryPath() const { return temporary_; }

private:
    [[noreturn]] void fail(const char* what, int error) const;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    UniqueFd file_;
    bool prepared_ = false;
    bool committed_ = false;
    int permissions_ = -1;  // -1: the target's
};

}  // namespace quillmark
