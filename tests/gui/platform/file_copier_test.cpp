/*
 * Tests FileCopier, which copies sourceFile to destinationFile in 1024-byte blocks. It calls
 * beforeOpen with the source's info, onProgress with the running byte count after each block read,
 * and afterCopy once at the end whether or not the copy succeeded. Failures come out of execute()
 * as std::system_error, and in Ask mode beforeOverwrite can refuse to replace an existing
 * destination. Setting onProgress's flag stops the copy and leaves the old destination as it was,
 * and the source's modification time carries over to the copy.
 */
#include "platform/file_copier.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "gui_test_support.h"

namespace quillmark {
namespace {

// Byte i is (i * 7 + 3) & 0xFF, so 0 gives 3 and 1 gives 10; the bytes repeat only every 256, so
// bytes dropped or shifted by anything but a multiple of 256 no longer compare equal.
QByteArray patterned(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    }
    return bytes;
}

// On failure ASSERT_TRUE returns from this void helper and the test goes on without the file; the
// QFile destructor closes and flushes it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so the comparison fails instead of the test
    // stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// dir is declared first so it exists before source and dest take paths inside it; each test gets a
// fresh folder.
class FileCopierTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString source = dir.filePath(QStringLiteral("source.pkey"));
    QString dest = dir.filePath(QStringLiteral("dest.pkey"));
};

TEST_F(FileCopierTest, ExactlyOneBufferReadsTwoBlocksAndKeepsTheDate) {
    writeFile(source, patterned(1024));
    const QDateTime past =
        QDateTime::fromString(QStringLiteral("2019-03-04T05:06:07"), Qt::ISODate);
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
    }
    FileCopier copy;
    copy.sourceFile = source;
    copy.destinationFile = dest;
    std::vector<qint64> progress;
    int opened = 0;
    int afterCopy = 0;
    copy.beforeOpen = [&](const QFileInfo& info) {
        ++opened;
        EXPECT_EQ(info.size(), 1024);
    };
    copy.onProgress = [&](qint64 copied, bool&) { progress.push_back(copied); };
    copy.afterCopy = [&] { ++afterCopy; };
    copy.execute();

    // A full 1024-byte read is followed by one more read that finds nothing, and progress is still
    // reported for it, hence 1024 twice.
    EXPECT_EQ(progress, (std::vector<qint64>{1024, 1024}));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(afterCopy, 1);
    EXPECT_EQ(readFile(dest), patterned(1024));
    EXPECT_EQ(QFileInfo(dest).lastModified(), past);
}

TEST_F(FileCopierTest, ReplacesAnExistingDestinationUnlessTheEventSaysNo) {
    writeFile(source, patterned(3000));
    writeFile(dest, "older");
    FileCopier copy;
    copy.sourceFile = source;
    copy.destinationFile = dest;
    copy.overwrite = OverwriteMode::Ask;
    copy.beforeOverwrite = [](bool& overwrite) { overwrite = false; };
    copy.execute();
    EXPECT_EQ(readFile(dest), QByteArray("older"));

    // Always replaces the file even though beforeOverwrite still answers no.
    copy.overwrite = OverwriteMode::Always;
    std::vector<qint64> progress;
    copy.onProgress = [&](qint64 copied, bool&) { progress.push_back(copied); };
    copy.execute();
    EXPECT_EQ(readFile(dest), patterned(3000));
    // For 3000 bytes there are two full blocks, then a short read of 952 that ends the copy with
    // no further report.
    EXPECT_EQ(progress, (std::vector<qint64>{1024, 2048, 3000}));
}

TEST_F(FileCopierTest, FailuresRaiseAfterCallingAfterCopyAndLeaveTheDestination) {
    writeFile(dest, "keep me");
    FileCopier copy;
    copy.sourceFile = dir.filePath(QStringLiteral("missing.pkey"));
    copy.destinationFile = dest;
    int afterCopy = 0;
    copy.afterCopy = [&] { ++afterCopy; };
    EXPECT_THROW(copy.execute(), std::system_error);
    EXPECT_EQ(afterCopy, 1);

    writeFile(source, patterned(5000));
    copy.sourceFile = source;
    copy.destinationFile = dir.filePath(QStringLiteral("no/such/folder/dest.pkey"));
    EXPECT_THROW(copy.execute(), std::system_error);
    EXPECT_EQ(afterCopy, 2);

    // Stopped half-way: the old destination stays whole.
    copy.destinationFile = dest;
    // Stops after the second block, at 2048 of 5000 bytes; execute() returns normally, since
    // stopping is not a failure.
    copy.onProgress = [&](qint64 copied, bool& stop) { stop = copied >= 2048; };
    copy.execute();
    EXPECT_EQ(readFile(dest), QByteArray("keep me"));
}

}  // namespace
}  // namespace quillmark
