/*
 * Copies SourceFile to DestFile block by block, steered by callback fields set before Execute.
 * Execute guards copy with a local object whose destructor invokes AfterCopy, whether copy returns
 * or throws through fail. copy runs BeforeOpen, opens the source, consults BeforeOverwrite under
 * omEvent, streams into a QSaveFile calling OnProgress, commits and copies the modification time.
 * stop_ links Terminate and OnProgress to the loop.
 */
#include "platform/file_copy.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>

namespace quillmark {
namespace {

[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason)
{
    throw std::system_error(std::make_error_code(std::errc::io_error),
                            (what + QLatin1Char(' ') + path + QStringLiteral(": ") + reason).toStdString());
}

}  // namespace

void TVrCopyFile::Execute()
{
    struct AfterCopyCall {
        const std::function<void()>& call;
        ~AfterCopyCall() { if (call) call(); }
    } afterCopy{AfterCopy};
    copy();
}

void TVrCopyFile::copy()
{
    stop_ = false;
    // Clamped to one byte: with a zero-sized buffer every empty read would equal the size and the
    // loop would never end.
    std::vector<char> buffer(static_cast<std::size_t>(std::max<qint64>(BufferSize, 1)));

    // BeforeOpen runs only for an existing source; a missing one still reaches the open failure
    // below.
    const QFileInfo sourceInfo(QFileInfo(SourceFile).absoluteFilePath());
    if (sourceInfo.exists() && BeforeOpen) {
        BeforeOpen(sourceInfo);
    }
    QFile source(SourceFile);
    if (!source.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("Cannot open"), SourceFile, source.errorString());
    }
    const QDateTime modified = source.fileTime(QFileDevice::FileModificationTime);

    bool write = true;
    if (Overwrite == TVrOverwriteMode::omEvent && QFileInfo::exists(DestFile) && BeforeOverwrite) {
        BeforeOverwrite(write);
    }
    if (!write) {
        return;
    }

    QSaveFile destination(DestFile);
    if (!destination.open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("Cannot create"), DestFile, destination.errorString());
    }
    qint64 copied = 0;
    qint64 read = 0;
    // With BufferSize 1024, a 3000-byte file reads 1024, 1024 and 952 bytes; the short read ends
    // the loop.
    do {
        QCoreApplication::processEvents();
        read = source.read(buffer.data(), static_cast<qint64>(buffer.size()));
        if (read < 0) {
            fail(QStringLiteral("Cannot read"), SourceFile, source.errorString());
        }
        if (destination.write(buffer.data(), read) != read) {
            fail(QStringLiteral("Cannot write"), DestFile, destination.errorString());
        }
        copied += read;
        if (OnProgress) {
            bool stop = stop_;
            OnProgress(copied, stop);
            stop_ = stop_ || stop;
        }
    } while (read == static_cast<qint64>(buffer.size()) && !stop_);

    if (stop_) {
        destination.cancelWriting();
        return;
    }
    if (!destination.commit()) {
        fail(QStringLiteral("Cannot write"), DestFile, destination.errorString());
    }
    if (CopyDateTime) {
        // Opened after commit so the date lands on the renamed file, not the temporary one.
        QFile copy(DestFile);
        if (!copy.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)
            || !copy.setFileTime(modified, QFileDevice::FileModificationTime)) {
            fail(QStringLiteral("Cannot set the date of"), DestFile, copy.errorString());
        }
    }
}

}  // namespace quillmark
