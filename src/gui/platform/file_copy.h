#pragma once

#include <functional>

#include <QFileInfo>
#include <QObject>
#include <QString>

namespace quillmark {

enum class TVrOverwriteMode { omAlways, omEvent };

// Copies one file to another block by block, letting the application process its events
// between blocks. The destination is written beside its final name and renamed into place, so
// a failed or stopped copy leaves an existing destination as it was.
class TVrCopyFile : public QObject {
    Q_OBJECT
public:
    explicit TVrCopyFile(QObject* parent = nullptr) : QObject(parent) {}

    QString SourceFile;
    QString DestFile;
    qint64 BufferSize = 1024;
    TVrOverwriteMode Overwrite = TVrOverwriteMode::omAlways;
    bool CopyDateTime = true;

    // The source's details, before it is opened.
    std::function<void(const QFileInfo& source)> BeforeOpen;
    // Asked with omEvent when the destination exists; `overwrite` starts true.
    std::function<void(bool& overwrite)> BeforeOverwrite;
    // After each block: bytes copied so far; setting `stop` ends the copy after this block.
    std::function<void(qint64 copied, bool& stop)> OnProgress;
    // Always called last, also after an error.
    std::function<void()> AfterCopy;

    // Throws std::system_error naming the file when the source cannot be read or the
    // destination cannot be written. A stopped copy writes nothing.
    void Execute();
    // Asks a running copy to stop after its current block.
    void Terminate() { stop_ = true; }

private:
    void copy();
    bool stop_ = false;
};

}  // namespace quillmark
