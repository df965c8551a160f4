#pragma once

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace quillmark {

// A new instance of the application's style, for a proxy style to own as its base. A proxy made
// without a base looks for the desktop's style itself, listing every style plugin installed on
// the way, which costs milliseconds at start-up.
inline QStyle* newApplicationStyle()
{
    return QStyleFactory::create(QApplication::style()->name());
}

}  // namespace quillmark
