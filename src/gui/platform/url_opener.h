#pragma once

#include <functional>

#include <QUrl>

namespace quillmark {

// Opens a web address or a local file with the desktop's default handler; false when nothing
// could open it. Tests put a recorder in its place.
using UrlOpener = std::function<bool(const QUrl&)>;

// The desktop's own (QDesktopServices).
UrlOpener desktopUrlOpener();

}  // namespace quillmark
