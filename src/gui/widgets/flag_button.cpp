/*
 * A flat tool button that takes focus only by Tab and paints the shared focus frame over its
 * content while focused.
 */
#include "widgets/flag_button.h"

#include <QPainter>

#include "widgets/focus_frame.h"

namespace quillmark {

FlagButton::FlagButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
}

void FlagButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        drawFocusFrame(painter, rect(), palette());
    }
}

}  // namespace quillmark
