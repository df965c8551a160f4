#include "widgets/caption_on_frame_style.h"

#include <QPainter>
#include <QStyleOptionGroupBox>

namespace quillmark {
namespace {

// Room left between the broken line and the caption's first and last letters.
constexpr int kCaptionPadding = 2;

// A one-pixel outline along the inside of `rect`, its four corner pixels left out.
void drawOutlineWithoutCorners(QPainter& painter, const QRect& rect, const QColor& color) {
    const int width = rect.width() - 2;
    const int height = rect.height() - 2;
    if (width <= 0 || height <= 0) {
        return;
    }
    painter.fillRect(rect.left() + 1, rect.top(), width, 1, color);
    painter.fillRect(rect.left() + 1, rect.bottom(), width, 1, color);
    painter.fillRect(rect.left(), rect.top() + 1, 1, height, color);
    painter.fillRect(rect.right(), rect.top() + 1, 1, height, color);
}

}  // namespace

QRect CaptionOnFrameStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                          SubControl subControl, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr ||
        (subControl != SC_GroupBoxFrame && subControl != SC_GroupBoxLabel &&
         subControl != SC_GroupBoxContents)) {
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    const QFontMetrics& metrics = box->fontMetrics;
    const int captionHeight = metrics.height();
    const QRect frame = box->rect.adjusted(0, captionHeight / 2, 0, -kBottomGap);
    switch (subControl) {
    case SC_GroupBoxLabel: {
        const int left = box->rect.left() + kCaptionIndent + kCaptionPadding;
        const int width =
            box->text.isEmpty()
                ? 0
                : metrics.horizontalAdvance(QString(box->text).remove(QLatin1Char('&')));
        return QRect(left, box->rect.top(), qMin(width, box->rect.right() - kCaptionIndent - left),
                     captionHeight);
    }
    case SC_GroupBoxContents: return frame.adjusted(1, 1, -1, -1);
    default: return frame;
    }
}

void CaptionOnFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                        QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameGroupBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // A thin line a shade darker than the window, with a light edge below it: the etched look
    // of the default style's frames. The corner pixels are left out, which rounds the corners
    // as finely as an antialiased curve would at this size, at a fraction of its cost.
    const QColor window = option->palette.window().color();
    const QRect& box = option->rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    drawOutlineWithoutCorners(*painter, box.adjusted(1, 1, 0, 0), window.lighter(115));
    drawOutlineWithoutCorners(*painter, box.adjusted(0, 0, -1, -1), window.darker(135));
    painter->restore();
}

void CaptionOnFrameStyle::drawComplexControl(ComplexControl control,
                                             const QStyleOptionComplex* option, QPainter* painter,
                                             const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    QStyleOptionGroupBox part(*box);
    // The frame, broken where the caption goes.
    part.subControls = box->subControls & SC_GroupBoxFrame;
    painter->save();
    QRegion outside(box->rect);
    if (!box->text.isEmpty()) {
        outside -= subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget)
                       .adjusted(-kCaptionPadding, 0, kCaptionPadding, 0);
    }
    painter->setClipRegion(outside, Qt::IntersectClip);
    QProxyStyle::drawComplexControl(control, &part, painter, widget);
    painter->restore();
    // The caption and anything else, in the gap.
    part.subControls = box->subControls & ~SC_GroupBoxFrame;
    QProxyStyle::drawComplexControl(control, &part, painter, widget);
}

}  // namespace quillmark
