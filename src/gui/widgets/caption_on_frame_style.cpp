#include "widgets/caption_on_frame_style.h"

#include <QPainter>
#include <QStyleOptionGroupBox>

namespace quillmark {
namespace {

// Room left between the broken line and the caption's first and last letters.
constexpr int kCaptionPadding = 2;
constexpr qreal kFrameRadius = 2.0;

}  // namespace

QRect CaptionOnFrameStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                          SubControl subControl, const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr
        || (subControl != SC_GroupBoxFrame && subControl != SC_GroupBoxLabel
            && subControl != SC_GroupBoxContents)) {
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    const QFontMetrics& metrics = box->fontMetrics;
    const int captionHeight = metrics.height();
    const QRect frame = box->rect.adjusted(0, captionHeight / 2, 0, -kBottomGap);
    switch (subControl) {
    case SC_GroupBoxLabel: {
        const int left = box->rect.left() + kCaptionIndent + kCaptionPadding;
        const int width = box->text.isEmpty()
            ? 0
            : metrics.horizontalAdvance(QString(box->text).remove(QLatin1Char('&')));
        return QRect(left, box->rect.top(), qMin(width, box->rect.right() - kCaptionIndent - left),
                     captionHeight);
    }
    case SC_GroupBoxContents:
        return frame.adjusted(1, 1, -1, -1);
    default:
        return frame;
    }
}

void CaptionOnFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                        QPainter* painter, const QWidget* widget) const
{
    if (element != PE_FrameGroupBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // A thin rounded line a shade darker than the window, with a light edge below it: the
    // etched look of the default style's frames.
    const QColor window = option->palette.window().color();
    const QRectF line = QRectF(option->rect).adjusted(0.5, 0.5, -1.5, -1.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(window.lighter(115), 1));
    painter->drawRoundedRect(line.translated(1, 1), kFrameRadius, kFrameRadius);
    painter->setPen(QPen(window.darker(135), 1));
    painter->drawRoundedRect(line, kFrameRadius, kFrameRadius);
    painter->restore();
}

void CaptionOnFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                             QPainter* painter, const QWidget* widget) const
{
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
