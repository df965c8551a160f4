#pragma once

#include <filesystem>
#include <system_error>

namespace quillmark {

// What was being done to a file when it failed.
enum class FileAction {
    Open,
    Create,
    Read,
    Write,
    Replace,
    Close,
    Lock,
    SetMode,
    FollowLinks,
};

// A file operation that failed: the errno value, what was being done and to which file, so that a
// front end can word it in the user's language. what() is the English form,
// "Cannot write /path: No space left on device".
class FileError : public std::system_error {
public:
    FileError(int error, FileAction action, std::filesystem::path path);

    FileAction action() const { return action_; }
    const std::filesystem::path& path() const { return path_; }

private:
    FileAction action_;
    std::filesystem::path path_;
};

}  // namespace quillmark
