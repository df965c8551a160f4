/*
 * Tests AtomicFileWriter, which writes into a temporary file beside the target and replaces the
 * target only on commit. The tests show that uncommitted writers leave the target and the
 * directory as they found them, and that a copy can start at an offset of another descriptor and
 * cross file systems. They also show that the temporary is created with the mode the target will
 * end with, that symbolic links are followed to the real file, that FIFOs and character devices
 * are written directly while sockets are refused, and that a replaced file keeps its owner.
 * Helpers from jpeg_fixtures build and inspect each case.
 */
#include "io/atomic_file.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>

#include <gtest/gtest.h>

#include "jpeg_fixtures.h"
#include "texts/messages.h"
#include "user_error.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

TEST(AtomicFileWriter, TargetChangesOnlyOnCommit) {
    ScratchDirectory dir{"atomic"};
    const auto target = dir / "target.jpg";
    writeBytes(target, "old");
    {
        AtomicFileWriter first(target);
        // Two writers on one target get distinct temporaries in the target's own directory, so
        // neither sees the other's bytes before commit.
        AtomicFileWriter second(target);
        EXPECT_NE(first.temporaryPath(), second.temporaryPath());
        EXPECT_EQ(first.temporaryPath().parent_path(), dir.path());
        first.write("new");
        second.write("abandoned");
        // Reading "old" here, after both writers have written, shows that write touches only the
        // temporary.
        EXPECT_EQ(readBytes(target), "old");
        first.commit();
    }
    // Checked after both writers are destroyed. Destroying the uncommitted second writer must
    // neither undo nor overwrite the first writer's commit, and the file count of 1 shows its
    // temporary was removed.
    EXPECT_EQ(readBytes(target), "new");
    EXPECT_EQ(fileCount(dir.path()), 1u);
}

TEST(AtomicFileWriter, CopiesFromAnOffsetOfAnotherFile) {
    ScratchDirectory dir{"atomic"};
    // The copy is 5 MiB plus 3 bytes, so it is large and ends off any power-of-two boundary. The
    // pattern i * 7 + i / 4096 also changes from one 4096-byte block to the next, so a block
    // copied to the wrong place would not match.
    std::string source(5 * 1024 * 1024 + 3, 'x');
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(i * 7 + i / 4096);
    writeBytes(dir / "source", source);
    const UniqueFd in = openForReading(dir / "source");
    AtomicFileWriter out(dir / "copy");
    out.write("head");
    // copyFrom starts reading at byte 1000 of in and appends after what write already put in the
    // temporary. The result is "head" followed by the source from byte 1000 on.
    out.copyFrom(in.get(), 1000);
    out.commit();
    EXPECT_EQ(readBytes(dir / "copy"), "head" + source.substr(1000));
}

TEST(AtomicFileWriter, CopiesAcrossFileSystems) {
    // On Linux /dev/shm is commonly a separate tmpfs mount, so a copy mechanism limited to one
    // file system would fail here; without the directory the test is skipped.
    const std::filesystem::path shm = "/dev/shm";
    if (!std::filesystem::is_directory(shm)) GTEST_SKIP() << "no /dev/shm to copy from";
    ScratchDirectory dir{"atomic"};
    // The process id in the name keeps concurrent test runs from sharing one source file.
    const std::filesystem::path source = shm / ("quillmark-atomic-" + std::to_string(::getpid()));
    std::string bytes(3 * 1024 * 1024 + 5, '\0');
    // 251 is prime, so the pattern repeats out of step with any power-of-two block size.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
    writeBytes(source, bytes);
    {
        const UniqueFd in = openForReading(source);
        AtomicFileWriter out(dir / "copy");
        out.copyFrom(in.get(), 7);
        out.commit();
    }
    // The source is removed only after the inner scope has closed its descriptor and the writer.
    std::filesystem::remove(source);
    EXPECT_EQ(readBytes(dir / "copy"), bytes.substr(7));
}

std::filesystem::perms modeOf(const std::filesystem::path& path) {
    return std::filesystem::status(path).permissions();
}

TEST(AtomicFileWriter, TheTemporaryHasTheFinalModeFromItsCreation) {
    using std::filesystem::perms;
    // A fixed umask of 022 turns a new file's 0666 into 0644 whatever the environment's mask is.
    // The old mask is restored at the end.
    const mode_t oldMask = ::umask(022);
    struct Case {
        const char* name;
        std::optional<perms> existing;  // the target's mode, or no target
        std::optional<mode_t> sourceMode;
        perms expected;
    };
    // A replaced file keeps its own mode. A new file without a source mode gets 0666 less the
    // umask, and a source mode is also reduced by the umask. When both a target and a source mode
    // exist, only bits both allow remain: 0644 and 0600 give 0600 in either order.
    const Case cases[] = {
        {"private file replaced", perms(0600), std::nullopt, perms(0600)},
        {"shared file replaced", perms(0664), std::nullopt, perms(0664)},
        {"new file", std::nullopt, std::nullopt, perms(0644)},
        {"new copy of a private source", std::nullopt, 0600, perms(0600)},
        {"new copy of a shared source, less the umask", std::nullopt, 0666, perms(0644)},
        {"private source over a shared file", perms(0644), 0600, perms(0600)},
        {"shared source over a private file", perms(0600), 0644, perms(0600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir{"atomic"};
        const auto target = dir / "target.jpg";
        if (c.existing) {
            writeBytes(target, "old");
            std::filesystem::permissions(target, *c.existing);
        }
        AtomicFileWriter writer(target, c.sourceMode);
        // Checked on the temporary before anything is written, so the file never exists with wider
        // permissions than its final ones.
        EXPECT_EQ(modeOf(writer.temporaryPath()), c.expected);
        writer.write("new");
        writer.commit();
        EXPECT_EQ(modeOf(target), c.expected);
    }
    ::umask(oldMask);
}

TEST(AtomicFileWriter, WritesThroughSymbolicLinks) {
    ScratchDirectory dir{"atomic"};
    std::filesystem::create_directory(dir / "pictures");
    std::filesystem::create_directory(dir / "links");
    const auto real = dir / "pictures" / "real.jpg";
    struct Case {
        const char* name;
        std::filesystem::path link;
        std::filesystem::path leadsTo;  // as stored in the link
    };
    const Case cases[] = {
        {"absolute link", dir / "links" / "absolute.jpg", real},
        {"relative link", dir / "links" / "relative.jpg", "../pictures/real.jpg"},
        {"link to a link", dir / "links" / "chained.jpg", "absolute.jpg"},
    };
    // All links exist before the loop because the chained link names absolute.jpg, which it
    // resolves relative to the links folder.
    for (const Case& c : cases) std::filesystem::create_symlink(c.leadsTo, c.link);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(real, "old");
        AtomicFileWriter writer(c.link);
        // The temporary sits in the real file's folder, so the rename replaces the file and leaves
        // the link alone.
        EXPECT_TRUE(
            std::filesystem::equivalent(writer.temporaryPath().parent_path(), dir / "pictures"));
        writer.write(c.name);
        writer.commit();
        EXPECT_EQ(readBytes(real), c.name);
        EXPECT_TRUE(std::filesystem::is_symlink(c.link));
        // The link's stored text is unchanged, whether it is absolute, relative or chained.
        EXPECT_EQ(std::filesystem::read_symlink(c.link), c.leadsTo);
    }
    // Only real.jpg remains in pictures and only the three links in links, so no temporaries were
    // left.
    EXPECT_EQ(fileCount(dir / "pictures"), 1u);
    EXPECT_EQ(fileCount(dir / "links"), 3u);
    // A dangling link gets the file it names; a loop is an error.
    std::filesystem::create_symlink("new.jpg", dir / "pictures" / "dangling.jpg");
    // The dangling link names new.jpg relative to pictures. A commit with nothing written creates
    // that regular file, and the link stays.
    AtomicFileWriter dangling(dir / "pictures" / "dangling.jpg");
    dangling.commit();
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "pictures" / "new.jpg"));
    std::filesystem::create_symlink("loop.jpg", dir / "loop.jpg");
    // loop.jpg names itself, so resolving it never ends, and the constructor throws system_error.
    EXPECT_THROW(AtomicFileWriter(dir / "loop.jpg"), std::system_error);
}

TEST(AtomicFileWriter, MissingFolderIsAnErrorNamingTheTarget) {
    ScratchDirectory dir{"atomic"};
    try {
        // The folder is missing, so the constructor itself throws, and the message must contain
        // the file name.
        AtomicFileWriter writer(dir / "missing" / "x.jpg");
        FAIL();
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find("x.jpg"), std::string::npos);
    }
    // openForReading likewise throws system_error for a missing file.
    EXPECT_THROW(openForReading(dir / "missing.jpg"), std::system_error);
}

// A FIFO or a character device is written into and stays what it is; a socket is refused.
TEST(AtomicFileWriter, WritesIntoFifosAndDevicesWithoutReplacingThem) {
    ScratchDirectory dir{"atomic"};
    const auto fifo = dir / "picture.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for writing blocks until a reader opens it, so the reader thread must start
    // first.
    std::thread reader([&] { received = readBytes(fifo); });
    {
        AtomicFileWriter writer(fifo);
        EXPECT_TRUE(writer.writesDirectly());
        // A direct writer has no temporary, so its temporaryPath is empty.
        EXPECT_TRUE(writer.temporaryPath().empty());
        writer.write("through the pipe");
        // This call is not applied to a directly written target: the FIFO keeps mode 0600 below.
        writer.setPermissions(0644);
        writer.commit();
    }
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(std::filesystem::status(fifo).permissions(), std::filesystem::perms(0600));
    // The directory still holds only the FIFO.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    {
        AtomicFileWriter writer("/dev/null");
        writer.write("nothing");
        writer.commit();
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    AtomicFileWriter full("/dev/full");
    try {
        // A direct write reports the device's error at once, and the system_error carries errno
        // ENOSPC unchanged.
        full.write("no room");
        ADD_FAILURE() << "writing to /dev/full succeeded";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), ENOSPC);
    }

    const auto socketPath = dir / "socket";
    // Binding a Unix socket creates a socket file at socketPath.
    const UniqueFd sock(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // address is zero-initialised and at most size − 1 bytes are copied, so sun_path stays
    // terminated.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The socket is refused with the notAFileToWrite user error, and the socket file is left in
    // place.
    EXPECT_EQ(userErrorOf([&] { AtomicFileWriter writer(socketPath); }), texts::notAFileToWrite);
    EXPECT_TRUE(std::filesystem::is_socket(socketPath));
}

// A replaced file keeps its owner and group where the writer may set them (root may).
TEST(AtomicFileWriter, KeepsTheOwnerAndGroupOfTheReplacedFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    ScratchDirectory dir{"atomic"};
    const auto target = dir / "target.jpg";
    writeBytes(target, "old");
    // The old file is given an owner and group other than root's, so keeping them cannot happen by
    // chance.
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    AtomicFileWriter writer(target);
    writer.write("new");
    writer.commit();
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // After the rename, the new file carries the replaced file's uid and gid.
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(readBytes(target), "new");
}

}  // namespace
}  // namespace quillmark
