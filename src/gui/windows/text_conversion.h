#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "io/text_encoding.h"

namespace quillmark {

// Between the window's texts and names (UTF-8 QString) and the core's (Windows-1252 with CR LF
// texts, file system paths).

inline std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

inline QString fromPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// A text of the window as stored; throws UserError for a character Windows-1252 cannot hold.
inline std::string storedText(const QString& text) { return storedFromUtf8(text.toStdString()); }

// A stored text as the window shows it.
inline QString shownText(std::string_view stored) {
    return QString::fromStdString(utf8FromStored(stored));
}

}  // namespace quillmark
