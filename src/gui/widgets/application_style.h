#pragma once

#include <QApplication>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

namespace quillmark {

// A new instance of the application's style, for a proxy style to own as its base. A proxy made
// without a base looks for the desktop's style itself, listing every style plugin installed on
// the way, which costs milliseconds at start-up.
// When the application's style is a proxy, the new instance is of the style beneath.
inline QStyle* newApplicationStyle() {
    const QStyle* style = QApplication::style();
    while (const auto* proxy = qobject_cast<const QProxyStyle*>(style)) {
        style = proxy->baseStyle();
    }
    return QStyleFactory::create(style->name());
}

}  // namespace quillmark
