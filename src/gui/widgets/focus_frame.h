#pragma once

#include <QPainter>
#include <QPalette>
#include <QRect>

namespace quillmark {

// The frame that shows which of the window's small controls (flags, link) has the keyboard
// focus: two pixels of the palette's highlight colour along the inside of `rect`.
inline void drawFocusFrame(QPainter& painter, const QRect& rect, const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette.color(QPalette::Highlight), 2));
    painter.drawRect(rect.adjusted(1, 1, -1, -1));
    painter.restore();
}

}  // namespace quillmark
