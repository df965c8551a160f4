/*
 * Clears a data folder of temporaries left by writers that were killed mid-write, recognising each
 * by the prefix temporaryPrefixFor gives its target's name. removeStaleTemporaries first walks the
 * data folder, deleting store temporaries and key-pair folder temporaries, or restoring a
 * moved-aside folder when "Personal Keys" is missing. Then it walks "Personal Keys" and deletes
 * key file temporaries. Every failure is ignored.
 */
#include "keys/stale_temporaries.h"

#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "io/atomic_file.h"
#include "keys/data_folder.h"

namespace quillmark {
namespace {

// Upper-case letters do not count, so a name with them is left in place.
bool isLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// A temporary the atomic writer made for the store: its prefix and random letters or digits.
bool isStoreTemporary(std::string_view name, const KeyFiles& files) {
    const std::string prefix = temporaryPrefixFor(files.store.filename().string());
    // The prefix alone, with no random suffix, is not a temporary.
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return false;
    name.remove_prefix(prefix.size());
    return std::all_of(name.begin(), name.end(), isLetterOrDigit);
}

bool isPresent(const std::filesystem::path& path) {
    struct stat info {};
    // lstat counts a dangling symbolic link as present, so nothing is renamed over it.
    return ::lstat(path.c_str(), &info) == 0;
}

// The names in folder, none when it cannot be listed.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // Listing stops at the first error and returns the names gathered so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

}  // namespace

bool isKeyFileTemporary(std::string_view name, const KeyFiles& files) {
    // Unlike the store check, any suffix after these prefixes matches.
    return name.starts_with(temporaryPrefixFor(files.secretKey.filename().string())) ||
           name.starts_with(temporaryPrefixFor(files.publicKey.filename().string()));
}

void removeStaleTemporaries(const KeyFiles& files) {
    const std::string folderTemporary = temporaryPrefixFor(files.personalKeys.filename().string());
    const std::string movedAside = temporaryPrefixFor(kPersonalKeysMovedAside);
    std::error_code ignored;
    for (const std::string& name : namesIn(files.folder)) {
        const std::filesystem::path path = files.folder / name;
        if (isStoreTemporary(name, files)) {
            std::filesystem::remove(path, ignored);
        } else if (name.starts_with(folderTemporary)) {
            // Only the first successful rename restores a folder; after it, isPresent is true, so
            // later moved-aside copies are removed.
            if (name.starts_with(movedAside) && !isPresent(files.personalKeys) &&
                ::rename(path.c_str(), files.personalKeys.c_str()) == 0) {
                continue;
            }
            // remove_all, since these temporaries are folders.
            std::filesystem::remove_all(path, ignored);
        }
    }
    // This runs after a restore, so a folder put back is cleaned too.
    for (const std::string& name : namesIn(files.personalKeys)) {
        if (isKeyFileTemporary(name, files))
            std::filesystem::remove(files.personalKeys / name, ignored);
    }
}

}  // namespace quillmark
