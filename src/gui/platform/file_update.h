#pragma once

#include <QByteArray>
#include <QString>

namespace quillmark {

enum class FileUpdate { Unchanged, Written, Failed };

// Gives the file at `path` exactly `content`: a file that already holds it is left alone (not
// even its date changes); otherwise it is replaced atomically, its folder made when missing.
FileUpdate updateFile(const QString& path, const QByteArray& content);

}  // namespace quillmark
