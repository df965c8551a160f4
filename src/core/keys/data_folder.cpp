/*
 * Chooses the folder holding the key files and names the files inside it. dataFolder tries an
 * override variable, a writable portable install, XDG_DATA_HOME and then the home folder, reading
 * variables through the given lookup or, without one, getenv.
 */
#include "keys/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace quillmark {
namespace {

constexpr const char* kFolderName = "Quillmark";

std::string valueOf(const EnvironmentLookup& environment, const char* name) {
    const char* value = environment ? environment(name) : std::getenv(name);
    // An unset variable and an empty one both come back empty, and the callers treat them alike.
    return value ? std::string(value) : std::string();
}

bool holdsKeyFiles(const std::filesystem::path& folder) {
    // An error from exists counts as the file being absent.
    std::error_code ignored;
    return std::filesystem::exists(folder / "Keys.dat", ignored) ||
           std::filesystem::exists(folder / "Personal Keys", ignored);
}

std::filesystem::path homeFolder(const EnvironmentLookup& environment) {
    const std::string home = valueOf(environment, "HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

}  // namespace

std::filesystem::path dataFolder(const std::filesystem::path& executableFolder,
                                 const EnvironmentLookup& environment) {
    if (const std::string chosen = valueOf(environment, "QUILLMARK_DATA_DIR"); !chosen.empty()) {
        return chosen;
    }
    // A portable install needs write and search permission for this process; a read-only one falls
    // through to the per-user folders.
    if (!executableFolder.empty() && holdsKeyFiles(executableFolder) &&
        ::access(executableFolder.c_str(), W_OK | X_OK) == 0) {
        return executableFolder;
    }
    const std::filesystem::path dataHome = valueOf(environment, "XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is ignored.
    if (dataHome.is_absolute()) return dataHome / kFolderName;
    return homeFolder(environment) / ".local" / "share" / kFolderName;
}

// Each member is built from one initialised before it, which holds because the header declares
// folder, personalKeys, secretKey, publicKey and store in that order.
KeyFiles::KeyFiles(std::filesystem::path root)
    : folder(std::move(root)),
      personalKeys(folder / "Personal Keys"),
      secretKey(personalKeys / "Key.skey"),
      publicKey(personalKeys / "Key.pkey"),
      store(folder / "Keys.dat") {}

}  // namespace quillmark
