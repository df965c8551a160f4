/*
 * Supplies the real opener, which forwards each URL to QDesktopServices::openUrl.
 */
#include "platform/url_opener.h"

#include <QDesktopServices>

namespace quillmark {

UrlOpener desktopUrlOpener() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

}  // namespace quillmark
