#include "io/atomic_file.h"

#include <gtest/gtest.h>

#include "jpeg_fixtures.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

std::size_t fileCount(const std::filesystem::path& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(AtomicFileWriter, TargetChangesOnlyOnCommit) {
    ScratchDirectory dir{"atomic"};
    const auto target = dir / "target.jpg";
    writeBytes(target, "old");
    {
        AtomicFileWriter first(target);
        AtomicFileWriter second(target);
        EXPECT_NE(first.temporaryPath(), second.temporaryPath());
        EXPECT_EQ(first.temporaryPath().parent_path(), dir.path());
        first.write("new");
        second.write("abandoned");
        EXPECT_EQ(readBytes(target), "old");
        first.commit();
    }
    EXPECT_EQ(readBytes(target), "new");
    EXPECT_EQ(fileCount(dir.path()), 1u);
}

TEST(AtomicFileWriter, CopiesFromAnOffsetOfAnotherFile) {
    ScratchDirectory dir{"atomic"};
    std::string source(5 * 1024 * 1024 + 3, 'x');
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(i * 7 + i / 4096);
    writeBytes(dir / "source", source);
    const UniqueFd in = openForReading(dir / "source");
    AtomicFileWriter out(dir / "copy");
    out.write("head");
    out.copyFrom(in.get(), 1000);
    out.commit();
    EXPECT_EQ(readBytes(dir / "copy"), "head" + source.substr(1000));
}

TEST(AtomicFileWriter, CopiesAcrossFileSystems) {
    const std::filesystem::path shm = "/dev/shm";
    if (!std::filesystem::is_directory(shm)) GTEST_SKIP() << "no /dev/shm to copy from";
    ScratchDirectory dir{"atomic"};
    const std::filesystem::path source = shm / ("quillmark-atomic-" + std::to_string(::getpid()));
    std::string bytes(3 * 1024 * 1024 + 5, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
    writeBytes(source, bytes);
    {
        const UniqueFd in = openForReading(source);
        AtomicFileWriter out(dir / "copy");
        out.copyFrom(in.get(), 7);
        out.commit();
    }
    std::filesystem::remove(source);
    EXPECT_EQ(readBytes(dir / "copy"), bytes.substr(7));
}

TEST(AtomicFileWriter, MissingFolderIsAnErrorNamingTheTarget) {
    ScratchDirectory dir{"atomic"};
    try {
        AtomicFileWriter writer(dir / "missing" / "x.jpg");
        FAIL();
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find("x.jpg"), std::string::npos);
    }
    EXPECT_THROW(openForReading(dir / "missing.jpg"), std::system_error);
}

}  // namespace
}  // namespace quillmark
