#pragma once

#include <QGroupBox>
#include <QString>
#include <QWidget>

namespace quillmark {

// Names a control after its form name and puts it at fixed bounds in its parent.
template <typename Widget>
Widget* place(Widget* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

inline QGroupBox* groupBox(QWidget* parent, const char* name, const char* caption, int left,
                           int top, int width, int height)
{
    return place(new QGroupBox(QString::fromUtf8(caption), parent), name, left, top, width, height);
}

}  // namespace quillmark
