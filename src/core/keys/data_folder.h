#pragma once

#include <filesystem>
#include <functional>

namespace quillmark {

// Reads an environment variable: its value, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The folder holding the key files, the same for every front end:
//   1. QUILLMARK_DATA_DIR, when set and not empty, always;
//   2. executableFolder itself, when it holds "Keys.dat" or "Personal Keys" and is writable
//      (a portable install);
//   3. $XDG_DATA_HOME/Quillmark, when XDG_DATA_HOME is an absolute path;
//   4. $HOME/.local/share/Quillmark (the password database's home when HOME is not set).
// Nothing is created. executableFolder may be empty (no portable install considered).
std::filesystem::path dataFolder(const std::filesystem::path& executableFolder,
                                 const EnvironmentLookup& environment = nullptr);

// The key files inside a data folder.
struct KeyFiles {
    explicit KeyFiles(std::filesystem::path folder);

    std::filesystem::path folder;
    std::filesystem::path personalKeys;  // "Personal Keys"
    std::filesystem::path secretKey;     // "Personal Keys/Key.skey"
    std::filesystem::path publicKey;     // "Personal Keys/Key.pkey"
    std::filesystem::path store;         // "Keys.dat"
};

}  // namespace quillmark
