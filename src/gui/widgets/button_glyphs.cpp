/*
 * Paints the button icons into small pixmaps with QPainter, so no image files are loaded. Both
 * padlocks come from one drawing that differs only in the shackle.
 */
#include "widgets/button_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quillmark {
namespace {

QIcon padlock(bool open) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 70, 70), 2.2));
    painter.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(6, 10);
    shackle.lineTo(6, 6);
    // The arc runs from the left (180°) over the top to the right, ending at (14, 6).
    shackle.arcTo(6, 2, 8, 8, 180, -180);
    shackle.lineTo(14, open ? 4 : 10);
    // When open, the shackle shifts 3 right and 1 up. Its left leg then ends at y 9, above the
    // body's top at 9.5, and its right leg sits at x 17, outside the body.
    painter.translate(open ? 3 : 0, open ? -1 : 0);
    painter.drawPath(shackle);
    painter.resetTransform();
    painter.setPen(QPen(QColor(120, 80, 0), 1));
    painter.setBrush(QColor(230, 170, 30));
    painter.drawRoundedRect(QRectF(3.5, 9.5, 13, 9), 1.5, 1.5);
    painter.setBrush(QColor(90, 60, 0));
    painter.drawEllipse(QPointF(10, 13.5), 1.5, 1.5);
    return QIcon(pixmap);
}

}  // namespace

QIcon closedPadlockGlyph() { return padlock(false); }
QIcon openPadlockGlyph() { return padlock(true); }

QIcon frenchFlagGlyph() {
    // The three stripes, 6, 5 and 6 pixels wide, cover every pixel, so the pixmap needs no fill.
    QPixmap pixmap(17, 12);
    QPainter painter(&pixmap);
    painter.fillRect(0, 0, 6, 12, QColor(0x00, 0x23, 0x95));
    painter.fillRect(6, 0, 5, 12, Qt::white);
    painter.fillRect(11, 0, 6, 12, QColor(0xED, 0x29, 0x39));
    return QIcon(pixmap);
}

QIcon englishFlagGlyph() {
    QPixmap pixmap(17, 12);
    pixmap.fill(QColor(0x01, 0x21, 0x69));
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawLine(0, 0, 17, 12);
    painter.drawLine(0, 12, 17, 0);
    painter.fillRect(6, 0, 5, 12, Qt::white);
    // Each fill covers what came before: a white cross over the diagonals, then a narrower red
    // cross centred on it.
    painter.fillRect(0, 4, 17, 4, Qt::white);
    painter.fillRect(7, 0, 3, 12, QColor(0xC8, 0x10, 0x2E));
    painter.fillRect(0, 5, 17, 2, QColor(0xC8, 0x10, 0x2E));
    return QIcon(pixmap);
}

}  // namespace quillmark
