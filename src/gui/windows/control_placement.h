#pragma once

#include <QGroupBox>
#include <QString>
#include <QWidget>

#include "windows/window_placement.h"

class QStyle;

namespace quillmark {

// Fixed bounds for the panels that are not Designer forms yet (the key window's).

// Gives a control its object name and puts it at fixed bounds in its parent.
template <typename Widget>
Widget* place(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// A group box at fixed bounds drawn in style (its caption comes from the language table).
inline QGroupBox* groupBox(QWidget* parent, const char* name, int left, int top, int width,
                           int height, QStyle* style) {
    QGroupBox* box = place(new QGroupBox(parent), name, left, top, width, height);
    box->setStyle(style);
    return box;
}

}  // namespace quillmark
