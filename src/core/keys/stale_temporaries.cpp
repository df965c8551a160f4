#include "keys/stale_temporaries.h"

#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "keys/data_folder.h"

namespace quillmark {
namespace {

constexpr std::string_view kStoreTemporary = ".~Keys.dat.";
constexpr std::string_view kFolderTemporary = ".~Personal Keys.";
constexpr std::string_view kMovedAsideFolder = ".~Personal Keys.old.";
constexpr std::string_view kKeyFileTemporary = ".~Key.";

bool isLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool isStoreTemporary(std::string_view name) {
    if (!name.starts_with(kStoreTemporary) || name.size() == kStoreTemporary.size()) return false;
    name.remove_prefix(kStoreTemporary.size());
    return std::all_of(name.begin(), name.end(), isLetterOrDigit);
}

bool isPresent(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The names in folder, none when it cannot be listed.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

}  // namespace

void removeStaleTemporaries(const KeyFiles& files) {
    std::error_code ignored;
    for (const std::string& name : namesIn(files.folder)) {
        const std::filesystem::path path = files.folder / name;
        if (isStoreTemporary(name)) {
            std::filesystem::remove(path, ignored);
        } else if (name.starts_with(kFolderTemporary)) {
            if (name.starts_with(kMovedAsideFolder) && !isPresent(files.personalKeys) &&
                ::rename(path.c_str(), files.personalKeys.c_str()) == 0) {
                continue;
            }
            std::filesystem::remove_all(path, ignored);
        }
    }
    for (const std::string& name : namesIn(files.personalKeys)) {
        if (name.starts_with(kKeyFileTemporary))
            std::filesystem::remove(files.personalKeys / name, ignored);
    }
}

}  // namespace quillmark
