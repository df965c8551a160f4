#include "widgets/hyperlink_label.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/interface_font.h"

namespace quillmark {
namespace {

QFont linkFont()
{
    QFont font(interfaceFontFamily());
    font.setPointSize(12);
    font.setBold(true);
    font.setUnderline(true);
    return font;
}

}  // namespace

QColor colorFromBgr(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

TVrHyperLink::TVrHyperLink(QWidget* parent)
    : QWidget(parent),
      fontEnter_(linkFont()),
      fontEnterColor_(colorFromBgr(0x00FF00)),
      fontLeave_(linkFont()),
      fontLeaveColor_(colorFromBgr(0x008000))
{
    setAttribute(Qt::WA_Hover);
}

void TVrHyperLink::setFontEnter(const QFont& font, const QColor& color)
{
    fontEnter_ = font;
    fontEnterColor_ = color;
    update();
}

void TVrHyperLink::setFontLeave(const QFont& font, const QColor& color)
{
    fontLeave_ = font;
    fontLeaveColor_ = color;
    update();
}

void TVrHyperLink::setColorEnter(const QColor& color)
{
    if (color != colorEnter_) {
        colorEnter_ = color;
        update();
    }
}

void TVrHyperLink::setColorLeave(const QColor& color)
{
    if (color != colorLeave_) {
        colorLeave_ = color;
        update();
    }
}

void TVrHyperLink::setAlignment(Qt::Alignment alignment)
{
    if (alignment != alignment_) {
        alignment_ = alignment;
        update();
    }
}

void TVrHyperLink::setWordWrap(bool wordWrap)
{
    if (wordWrap != wordWrap_) {
        wordWrap_ = wordWrap;
        update();
    }
}

void TVrHyperLink::setOutline(const TextOutline& outline)
{
    outline_ = outline;
    update();
}

void TVrHyperLink::setTransparent(bool transparent)
{
    if (transparent != transparent_) {
        transparent_ = transparent;
        setAttribute(Qt::WA_TranslucentBackground, transparent);
        update();
    }
}

void TVrHyperLink::setCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

// Qt's backing store is the off-screen bitmap: the widget is composed there and then copied to
// the screen in one piece.
void TVrHyperLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool entered = mouseInside_ && isEnabled();
    const QFont& font = entered ? fontEnter_ : fontLeave_;
    const QColor& fontColor = entered ? fontEnterColor_ : fontLeaveColor_;
    if (!transparent_) {
        painter.fillRect(rect(), entered ? colorEnter_ : colorLeave_);
    }

    const int w = outline_.visible ? outline_.width : 0;
    const QRect textRect = rect().adjusted(w, w, -w, -w);
    int flags = static_cast<int>(alignment_ | Qt::AlignTop) | Qt::TextExpandTabs;
    if (wordWrap_) {
        flags |= Qt::TextWordWrap;
    }
    painter.setFont(font);
    if (w > 0) {
        painter.setPen(outline_.color);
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
}

void TVrHyperLink::drawTextAt(QPainter& painter, const QRect& rect, int flags)
{
    painter.drawText(rect, flags, caption_);
}

void TVrHyperLink::enterEvent(QEnterEvent* event)
{
    mouseInside_ = true;
    update();
    QWidget::enterEvent(event);
}

void TVrHyperLink::leaveEvent(QEvent* event)
{
    mouseInside_ = false;
    update();
    QWidget::leaveEvent(event);
}

void TVrHyperLink::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void TVrHyperLink::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) {
        emit OnClick();
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace quillmark
