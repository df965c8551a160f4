/*
 * A focusable, link-like widget that paints its text itself. mouseInside_ switches between the
 * hover and normal fonts, colours and backgrounds. An optional outline is drawn by stamping the
 * text at offsets around it, and the focus frame goes over the rest. A left press and release
 * inside the widget emits clicked(), as do Return, Enter and Space without other modifiers. Each
 * setter schedules a repaint, some only when the value changes.
 */
#include "widgets/hyperlink_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/focus_frame.h"
#include "widgets/interface_font.h"

namespace quillmark {
namespace {

// Bold, underlined 12-point text in the interface font family; both default fonts start as this.
QFont linkFont() {
    QFont font(interfaceFontFamily());
    font.setPointSize(12);
    font.setBold(true);
    font.setUnderline(true);
    return font;
}

}  // namespace

// The low byte is red and the high byte blue: 0x008000 gives (0, 128, 0) and 0x00FF00 gives (0,
// 255, 0).
QColor colorFromBgr(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

HyperlinkLabel::HyperlinkLabel(QWidget* parent)
    : QWidget(parent),
      hoverFont_(linkFont()),
      hoverFontColor_(colorFromBgr(0x00FF00)),
      normalFont_(linkFont()),
      normalFontColor_(colorFromBgr(0x008000)) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
}

void HyperlinkLabel::setHoverFont(const QFont& font, const QColor& color) {
    hoverFont_ = font;
    hoverFontColor_ = color;
    update();
}

void HyperlinkLabel::setNormalFont(const QFont& font, const QColor& color) {
    normalFont_ = font;
    normalFontColor_ = color;
    update();
}

void HyperlinkLabel::setHoverBackground(const QColor& color) {
    if (color != hoverBackground_) {
        hoverBackground_ = color;
        update();
    }
}

void HyperlinkLabel::setNormalBackground(const QColor& color) {
    if (color != normalBackground_) {
        normalBackground_ = color;
        update();
    }
}

void HyperlinkLabel::setAlignment(Qt::Alignment alignment) {
    if (alignment != alignment_) {
        alignment_ = alignment;
        update();
    }
}

void HyperlinkLabel::setWordWrap(bool wordWrap) {
    if (wordWrap != wordWrap_) {
        wordWrap_ = wordWrap;
        update();
    }
}

void HyperlinkLabel::setOutline(const TextOutline& outline) {
    outline_ = outline;
    update();
}

void HyperlinkLabel::setTransparent(bool transparent) {
    if (transparent != transparent_) {
        transparent_ = transparent;
        // The widget attribute tracks the flag, and paintEvent then skips the background fill.
        setAttribute(Qt::WA_TranslucentBackground, transparent);
        update();
    }
}

void HyperlinkLabel::setText(const QString& text) {
    text_ = text;
    update();
}

// Qt's backing store is the off-screen bitmap: the widget is composed there and then copied to
// the screen in one piece.
void HyperlinkLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A disabled widget keeps its normal look, even under the mouse.
    const bool entered = mouseInside_ && isEnabled();
    const QFont& font = entered ? hoverFont_ : normalFont_;
    const QColor& fontColor = entered ? hoverFontColor_ : normalFontColor_;
    if (!transparent_) {
        painter.fillRect(rect(), entered ? hoverBackground_ : normalBackground_);
    }

    const int w = outline_.visible ? outline_.width : 0;
    // The text is inset by the outline width so the offset copies stay inside the widget.
    const QRect textRect = rect().adjusted(w, w, -w, -w);
    int flags = static_cast<int>(alignment_ | Qt::AlignTop) | Qt::TextExpandTabs;
    if (wordWrap_) {
        flags |= Qt::TextWordWrap;
    }
    painter.setFont(font);
    if (w > 0) {
        painter.setPen(outline_.color);
        // With width 2 the outline is 16 copies, at every combination of ±1 and ±2 horizontally
        // and vertically. They are drawn before the text so the text lies on top.
        for (int dx = 1; dx <= w; ++dx) {
            for (int dy = 1; dy <= w; ++dy) {
                drawTextAt(painter, textRect.translated(dx, dy), flags);
                drawTextAt(painter, textRect.translated(dx, -dy), flags);
                drawTextAt(painter, textRect.translated(-dx, dy), flags);
                drawTextAt(painter, textRect.translated(-dx, -dy), flags);
            }
        }
    }
    painter.setPen(fontColor);
    drawTextAt(painter, textRect, flags);
    if (hasFocus()) {
        drawFocusFrame(painter, rect(), palette());
    }
}

void HyperlinkLabel::drawTextAt(QPainter& painter, const QRect& rect, int flags) {
    painter.drawText(rect, flags, text_);
}

void HyperlinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // KeypadModifier is accepted so the keypad's Enter counts as a plain press.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            emit clicked();
            return;
        }
        break;
    default: break;
    }
    // Other keys, and these keys with modifiers, go to QWidget for the usual handling.
    QWidget::keyPressEvent(event);
}

void HyperlinkLabel::focusInEvent(QFocusEvent* event) {
    // Repaints to add or remove the focus frame.
    update();
    QWidget::focusInEvent(event);
}

void HyperlinkLabel::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void HyperlinkLabel::enterEvent(QEnterEvent* event) {
    mouseInside_ = true;
    update();
    QWidget::enterEvent(event);
}

void HyperlinkLabel::leaveEvent(QEvent* event) {
    mouseInside_ = false;
    update();
    QWidget::leaveEvent(event);
}

void HyperlinkLabel::mousePressEvent(QMouseEvent* event) {
    // Any other button clears pressed_, so a release counts only after a left press.
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void HyperlinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the widget cancels the click, as with a standard button.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) {
        emit clicked();
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace quillmark
