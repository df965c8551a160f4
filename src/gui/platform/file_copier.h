#pragma once

#include <functional>

#include <QFileInfo>
#include <QObject>
#include <QString>

namespace quillmark {

enum class OverwriteMode { Always, Ask };

// Copies one file to another block by block, letting the application process its events
// between blocks. The destination is written beside its final name and renamed into place, so
// a failed or stopped copy leaves an existing destination as it was.
class FileCopier : public QObject {
    Q_OBJECT
public:
    explicit FileCopier(QObject* parent = nullptr) : QObject(parent) {}

    QString sourceFile;
    QString destinationFile;
    qint64 bufferSize = 1024;
    OverwriteMode overwrite = OverwriteMode::Always;
    bool copyDateTime = true;

    // The source's details, before it is opened.
    std::function<void(const QFileInfo& source)> beforeOpen;
    // Asked in OverwriteMode::Ask when the destination exists; `overwrite` starts true.
    std::function<void(bool& overwrite)> beforeOverwrite;
    // After each block: bytes copied so far; setting `stop` ends the copy after this block.
    std::function<void(qint64 copied, bool& stop)> onProgress;
    // Always called last, also after an error.
    std::function<void()> afterCopy;

    // Throws std::system_error naming the file when the source cannot be read or the
    // destination cannot be written. A stopped copy writes nothing.
    void execute();
    // Asks a running copy to stop after its current block.
    void terminate() { stop_ = true; }

private:
    void copy();
    bool stop_ = false;
};

}  // namespace quillmark
