#include "platform/file_update.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quillmark {

FileUpdate updateFile(const QString& path, const QByteArray& content) {
    QFile current(path);
    // Read one byte more than expected: a longer file differs without being read whole.
    if (current.open(QIODevice::ReadOnly) && current.size() == content.size() &&
        current.read(content.size() + 1) == content) {
        return FileUpdate::Unchanged;
    }
    current.close();

    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return FileUpdate::Failed;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        return FileUpdate::Failed;
    }
    return FileUpdate::Written;
}

}  // namespace quillmark
