#pragma once

#include <QGroupBox>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>

class QStyle;

namespace quillmark {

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

// Moves window to the middle of screen's available area, its frame included once it has one;
// nothing without a screen.
inline void centreOnScreen(QWidget& window, const QScreen* screen) {
    if (screen != nullptr) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

}  // namespace quillmark
