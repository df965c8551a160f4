/*
 * Checks how dataFolder picks the folder for key data from the program's folder and an injected
 * environment lookup, and how KeyFiles lays out paths under it. Environment turns a map into the
 * lookup callback, so no real variables are read. ChosenInOrder walks the order of precedence: a
 * non-empty QUILLMARK_DATA_DIR, then a program folder holding Keys.dat or Personal Keys, then an
 * absolute XDG_DATA_HOME with Quillmark appended, then HOME/.local/share/Quillmark.
 */
#include "keys/data_folder.h"

#include <unistd.h>

#include <map>

#include <gtest/gtest.h>

#include "jpeg_fixtures.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

// Adapts a plain map to the EnvironmentLookup callback; a name absent from the map yields nullptr,
// as an unset variable would.
struct Environment {
    std::map<std::string, std::string> values;
    EnvironmentLookup lookup() const {
        // The lambda captures this, so the returned lookup is valid only while this Environment
        // lives; each test keeps it alive across the dataFolder call.
        return [this](const char* name) -> const char* {
            const auto at = values.find(name);
            return at == values.end() ? nullptr : at->second.c_str();
        };
    }
};

TEST(DataFolder, ChosenInOrder) {
    ScratchDirectory root;
    const std::filesystem::path plain = root / "plain";
    const std::filesystem::path withStore = root / "portable-store";
    const std::filesystem::path withKeys = root / "portable-keys";
    std::filesystem::create_directories(plain);
    std::filesystem::create_directories(withStore);
    std::filesystem::create_directories(withKeys / "Personal Keys");
    // An empty Keys.dat still marks the folder as portable, so its presence, not its content, is
    // what decides.
    writeBytes(withStore / "Keys.dat", "");

    using Values = std::map<std::string, std::string>;
    const Values all = {
        {"QUILLMARK_DATA_DIR", "/chosen"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ann"}};
    struct Case {
        const char* name;
        std::filesystem::path executableFolder;
        Values environment;
        std::filesystem::path expected;
    };
    // Each case sees only its own variables; e.g. "installed" has a plain program folder and
    // XDG_DATA_HOME=/xdg, so the result is /xdg joined with Quillmark, while a relative "rel"
    // falls through to HOME.
    const Case cases[] = {
        {"the variable wins over everything", withStore, all, "/chosen"},
        {"an empty variable is not set",
         withStore,
         {{"QUILLMARK_DATA_DIR", ""}, {"HOME", "/h"}},
         withStore},
        {"portable: Keys.dat beside the program",
         withStore,
         {{"XDG_DATA_HOME", "/xdg"}},
         withStore},
        {"portable: Personal Keys beside the program",
         withKeys,
         {{"XDG_DATA_HOME", "/xdg"}},
         withKeys},
        {"installed", plain, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}}, "/xdg/Quillmark"},
        {"no executable folder", "", {{"XDG_DATA_HOME", "/xdg"}}, "/xdg/Quillmark"},
        {"relative XDG_DATA_HOME is ignored",
         plain,
         {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}},
         "/h/.local/share/Quillmark"},
        {"home", plain, {{"HOME", "/home/ann"}}, "/home/ann/.local/share/Quillmark"},
    };
    for (const Case& c : cases) {
        const Environment environment{c.environment};
        EXPECT_EQ(dataFolder(c.executableFolder, environment.lookup()), c.expected) << c.name;
    }
}

TEST(DataFolder, ReadOnlyProgramFolderIsNotPortable) {
    // Root can write into a folder that lacks write permission, so the read-only condition cannot
    // be produced and the test is skipped.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    ScratchDirectory root;
    writeBytes(root / "Keys.dat", "");
    // Owner read and execute but no write: Keys.dat is still there, yet the folder must be turned
    // down as portable and the XDG choice used.
    std::filesystem::permissions(
        root.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const Environment environment{{{"XDG_DATA_HOME", "/xdg"}}};
    EXPECT_EQ(dataFolder(root.path(), environment.lookup()), "/xdg/Quillmark");
    // Write permission is given back so the scratch directory can be removed afterwards.
    std::filesystem::permissions(root.path(), std::filesystem::perms::owner_all);
}

TEST(DataFolder, KeyFilesKeepTheirNames) {
    // Both key files sit in the Personal Keys subfolder and the store at the top of the data
    // folder.
    const KeyFiles files("/data");
    EXPECT_EQ(files.secretKey, "/data/Personal Keys/Key.skey");
    EXPECT_EQ(files.publicKey, "/data/Personal Keys/Key.pkey");
    EXPECT_EQ(files.store, "/data/Keys.dat");
}

}  // namespace
}  // namespace quillmark
