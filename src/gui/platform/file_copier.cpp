/*
 * Copies sourceFile to destinationFile in bufferSize blocks, steered by the callbacks set on the
 * object. execute wraps copy in a guard whose destructor runs afterCopy whether copy returns or
 * throws through fail. copy calls beforeOpen, opens the source, asks beforeOverwrite, writes
 * through a QSaveFile with onProgress after each block, commits, then sets the date. stop_ is
 * shared with terminate and is cleared when each copy starts.
 */
#include "platform/file_copier.h"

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

[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason) {
    throw std::system_error(
        std::make_error_code(std::errc::io_error),
        (what + QLatin1Char(' ') + path + QStringLiteral(": ") + reason).toStdString());
}

}  // namespace

void FileCopier::execute() {
    struct AfterCopyCall {
        const std::function<void()>& call;
        ~AfterCopyCall() {
            if (call) call();
        }
    } callAfterCopy{afterCopy};
    copy();
}

void FileCopier::copy() {
    stop_ = false;
    // A bufferSize of zero or less still gives a one-byte buffer.
    std::vector<char> buffer(static_cast<std::size_t>(std::max<qint64>(bufferSize, 1)));

    const QFileInfo sourceInfo(QFileInfo(sourceFile).absoluteFilePath());
    if (sourceInfo.exists() && beforeOpen) {
        beforeOpen(sourceInfo);
    }
    QFile source(sourceFile);
    if (!source.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("Cannot open"), sourceFile, source.errorString());
    }
    // Read now, to stamp on the copy once it is committed.
    const QDateTime modified = source.fileTime(QFileDevice::FileModificationTime);

    bool write = true;
    if (overwrite == OverwriteMode::Ask && QFileInfo::exists(destinationFile) && beforeOverwrite) {
        beforeOverwrite(write);
    }
    if (!write) {
        return;
    }

    QSaveFile destination(destinationFile);
    if (!destination.open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("Cannot create"), destinationFile, destination.errorString());
    }
    qint64 copied = 0;
    qint64 read = 0;
    // A short read ends the loop: 2500 bytes in 1024-byte blocks reads 1024, 1024 and 452; an
    // empty source commits an empty file.
    do {
        // Lets queued events run, which is how a terminate call can land mid-copy.
        QCoreApplication::processEvents();
        read = source.read(buffer.data(), static_cast<qint64>(buffer.size()));
        if (read < 0) {
            fail(QStringLiteral("Cannot read"), sourceFile, source.errorString());
        }
        if (destination.write(buffer.data(), read) != read) {
            fail(QStringLiteral("Cannot write"), destinationFile, destination.errorString());
        }
        copied += read;
        if (onProgress) {
            bool stop = stop_;
            onProgress(copied, stop);
            // A stop already requested stays set even if the callback clears its flag.
            stop_ = stop_ || stop;
        }
    } while (read == static_cast<qint64>(buffer.size()) && !stop_);

    if (stop_) {
        destination.cancelWriting();
        return;
    }
    if (!destination.commit()) {
        fail(QStringLiteral("Cannot write"), destinationFile, destination.errorString());
    }
    if (copyDateTime) {
        QFile copy(destinationFile);
        if (!copy.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) ||
            !copy.setFileTime(modified, QFileDevice::FileModificationTime)) {
            fail(QStringLiteral("Cannot set the date of"), destinationFile, copy.errorString());
        }
    }
}

}  // namespace quillmark
