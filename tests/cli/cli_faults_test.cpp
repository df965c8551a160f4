// Hiding when the file system fails or the process dies: the user's picture stays as it was.

#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "jpeg_fixtures.h"

extern char** environ;

namespace quillmark {
namespace {

using namespace quillmark::testing;

// Kept unquoted because KilledMidWrite hands it straight to posix_spawn as both the program path
// and argv[0]. hide() quotes it where it builds a shell line.
const std::string kCli = QUILLMARK_CLI;

// A tmpfs mounted for the scope of a test; mounted() is false where mounting is not allowed.
class TmpfsMount {
public:
    // The mount point is created first, because mount needs an existing directory. A failed mount,
    // for example without privilege, only leaves mounted_ false, and the folder stays a plain
    // folder under the scratch directory.
    TmpfsMount(const std::filesystem::path& where, const std::string& options) : where_(where) {
        std::filesystem::create_directories(where_);
        mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    // Only a mount this object made is undone. MNT_DETACH lets the unmount succeed even while
    // something still has a file open there.
    ~TmpfsMount() {
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    // Copies are forbidden so that two objects can never unmount the same point.
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    bool mounted() const { return mounted_; }
    // Keeps the tmpfs contents but forbids further writes. It returns false on failure rather than
    // throwing, and it is meaningful only after a successful mount.
    bool remountReadOnly() {
        return ::mount(nullptr, where_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::filesystem::path where_;
    bool mounted_ = false;
};

// Each test gets a fresh scratch directory that already holds message.txt. hide() runs the CLI
// through a shell, so a prefix such as a ulimit applies to that one run only.
class HideFaultsTest : public ::testing::Test {
protected:
    ScratchDirectory dir{"clifaults"};
    std::filesystem::path messageFile = dir / "message.txt";

    // Written before every test, so it counts in the file totals that FileSizeLimit checks.
    void SetUp() override { writeBytes(messageFile, "a message"); }

    // A real picture followed by size bytes of noise after its end, which hiding copies unchanged.
    void makeLargePicture(const std::filesystem::path& path, std::size_t size) {
        makeJpeg(path, JpegKind::Baseline);
        std::string noise(size, '\0');
        // The seed is fixed, so every run builds the same picture.
        std::uint32_t state = 12345;
        // Each step advances a 32-bit linear congruential state, wrapping modulo 2^32, and keeps
        // its top 8 bits as the byte.
        for (char& c : noise) c = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
        // The noise goes after the image's end, so the picture still decodes while its size grows
        // by size bytes.
        writeBytes(path, readBytes(path) + noise);
    }

    // Returns only the exit status, with standard error discarded. extra follows the fixed
    // options. prefix is shell text placed before the command, so "ulimit -f 200; " limits only
    // this command line.
    int hide(const std::filesystem::path& picture, const std::string& extra = "",
             const std::string& prefix = "") {
        return runCommand(prefix + "PW=secret1 " + testing::quoted(std::filesystem::path(kCli)) +
                          " hide " + quoted(picture) + " -m " + quoted(messageFile) +
                          " --password-env PW " + extra + " 2>/dev/null")
            .exitCode;
    }
};

// The folder is made read-only by one of three means, chosen by privilege. An ordinary user drops
// the write permission. Root ignores permission bits, so root remounts the tmpfs read-only, or,
// without a mount, sets the immutable attribute.
TEST_F(HideFaultsTest, ReadOnlyFolder) {
    const std::filesystem::path folder = dir / "folder";
    // The mount is tried for every user. For an ordinary user it normally fails, and that failure
    // is ignored.
    TmpfsMount mount(folder, "size=4m");
    bool immutable = false;
    if (::geteuid() != 0) {
        std::filesystem::create_directories(folder);
    } else if (!mount.mounted()) {
        std::filesystem::create_directories(folder);
        // Remembered so that the attribute can be cleared at the end; an immutable folder would
        // keep its entries from being removed with the scratch directory.
        immutable = true;
    }
    const std::filesystem::path picture = folder / "picture.jpg";
    makeJpeg(picture, JpegKind::Progressive);
    const std::string original = readBytes(picture);

    if (::geteuid() != 0) {
        // 0555 still allows reading and entering the folder, but it forbids creating or renaming
        // entries, which both an in-place rewrite and a new -o file need.
        std::filesystem::permissions(folder, std::filesystem::perms(0555));
    } else if (mount.mounted()) {
        ASSERT_TRUE(mount.remountReadOnly());
    } else if (runCommand("chattr +i " + quoted(folder) + " 2>/dev/null").exitCode != 0) {
        GTEST_SKIP()
            << "running as root without mount or chattr: nothing can make a folder read-only";
    }

    // Both the in-place hide and the hide to a new name in the same folder must fail with status
    // 5.
    EXPECT_EQ(hide(picture), 5);
    EXPECT_EQ(hide(picture, "-o " + quoted(folder / "copy.jpg")), 5);
    EXPECT_EQ(readBytes(picture), original);
    // Only the picture remains: neither a temporary file nor a partial copy.jpg is left behind.
    EXPECT_EQ(fileCount(folder), 1u);

    // Restores writability so that the scratch directory can be cleaned. This is reached only if
    // no ASSERT above ended the test first.
    if (immutable) runCommand("chattr -i " + quoted(folder));
    if (::geteuid() != 0) std::filesystem::permissions(folder, std::filesystem::perms(0755));
}

TEST_F(HideFaultsTest, FileSizeLimit) {
    const std::filesystem::path picture = dir / "picture.jpg";
    // 300 * 1024 bytes of noise make the result larger than the 200 * 1024-byte cap below,
    // although the input is still read whole.
    makeLargePicture(picture, 300 * 1024);
    const std::string original = readBytes(picture);
    // ulimit -f counts 1 024-byte blocks: the new file cannot be completed.
    EXPECT_EQ(hide(picture, "", "ulimit -f 200; "), 5);
    // --force lets -o name the picture itself, so the explicit path onto the same file is covered
    // as well as the default in-place rewrite.
    EXPECT_EQ(hide(picture, "-o " + quoted(picture) + " --force", "ulimit -f 200; "), 5);
    EXPECT_EQ(readBytes(picture), original);
    EXPECT_EQ(fileCount(dir.path()), 2u);  // the picture and the message, no temporary file
}

TEST_F(HideFaultsTest, FullFileSystem) {
    const std::filesystem::path folder = dir / "small";
    // 512 KiB holds the 300 KiB picture but not a second copy of it, so the write fails for lack
    // of space rather than a size limit.
    TmpfsMount mount(folder, "size=512k");
    if (!mount.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here; FileSizeLimit covers the path";
    const std::filesystem::path picture = folder / "picture.jpg";
    makeLargePicture(picture, 300 * 1024);
    const std::string original = readBytes(picture);
    EXPECT_EQ(hide(picture), 5);
    EXPECT_EQ(readBytes(picture), original);
    // Only the picture: the temporary file that ran out of space is gone.
    EXPECT_EQ(fileCount(folder), 1u);
}

TEST_F(HideFaultsTest, KilledMidWrite) {
    const std::filesystem::path picture = dir / "big.jpg";
    // 12 MiB makes the hide slow enough that some of the kills below land before the result
    // replaces the picture.
    makeLargePicture(picture, 12 * 1024 * 1024);
    const std::string original = readBytes(picture);
    // The complete result, for comparison: the same message and password give the same bytes.
    ASSERT_EQ(hide(picture, "-o " + quoted(dir / "expected.jpg")), 0);
    const std::string complete = readBytes(dir / "expected.jpg");

    // The child receives only PW in its environment and inherits nothing.
    std::string environment = "PW=secret1";
    std::vector<char*> envp = {environment.data(), nullptr};
    int interrupted = 0;
    // The delays double from 0 to 32 ms to spread the kill over the hide's course. Early kills
    // should keep the original, and later ones may find the hide already finished.
    for (const int delayMs : {0, 1, 2, 4, 8, 16, 32}) {
        std::vector<std::string> args = {
            kCli, "hide", picture.string(), "-m", messageFile.string(), "--password-env", "PW"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        // Spawned directly rather than through a shell, so that SIGKILL reaches the CLI itself and
        // not a wrapping shell.
        ASSERT_EQ(::posix_spawn(&child, kCli.c_str(), nullptr, nullptr, argv.data(), envp.data()),
                  0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        const std::string now = readBytes(picture);
        // Either state is acceptable. Anything else would be a half-written picture.
        EXPECT_TRUE(now == original || now == complete) << "after " << delayMs << " ms";
        // A finished hide is undone by restoring the original, so every round starts from the same
        // unhidden picture.
        if (now == original) {
            ++interrupted;
        } else {
            writeBytes(picture, original);
        }
        // A killed process cannot remove its temporary file; it is named ".~big.jpg.*" beside it.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            if (entry.path().filename().string().starts_with(".~big.jpg."))
                std::filesystem::remove(entry);
        }
    }
    // At least one kill must have caught the hide before it finished; otherwise the rounds proved
    // nothing about interruption.
    EXPECT_GT(interrupted, 0);
}

}  // namespace
}  // namespace quillmark
