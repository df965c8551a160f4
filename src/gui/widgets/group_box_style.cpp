/*
 * Recomputes the group box's caption, frame and contents rectangles so the caption sits on the
 * frame's top line. It then paints the frame itself, clipped around the caption, and lets the base
 * style draw only the caption. Checkable group boxes keep the base style's geometry and drawing
 * throughout.
 */
#include "widgets/group_box_style.h"

#include <QPainter>
#include <QStyleOption>

namespace quillmark {
namespace {

constexpr int kCaptionIndent = 8;
constexpr int kCaptionGap = 2;
constexpr int kOutlineDarkness = 140;  // as the Fusion style's outlines
constexpr qreal kCornerRadius = 2.0;

}  // namespace

QRect GroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                    SubControl subControl, const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr || (box->subControls & SC_GroupBoxCheckBox)) {
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    const int textHeight = box->fontMetrics.height();
    switch (subControl) {
    case SC_GroupBoxLabel:
        // With no caption the rectangle is empty, so subtracting it leaves the frame's clip whole.
        if (box->text.isEmpty()) {
            return {};
        }
        return {box->rect.left() + kCaptionIndent, box->rect.top(),
                box->fontMetrics.horizontalAdvance(box->text), textHeight};
    case SC_GroupBoxFrame:
        // The frame's top runs through the caption's middle: with a 16-pixel text height it starts
        // 8 pixels down.
        return box->rect.adjusted(0, textHeight / 2, 0, 0);
    case SC_GroupBoxContents:
        // Contents start below the full caption height and keep 2 pixels from the other sides.
        return box->rect.adjusted(kCaptionGap, textHeight, -kCaptionGap, -kCaptionGap);
    default:
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
}

void GroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr || (box->subControls & SC_GroupBoxCheckBox)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (box->subControls & SC_GroupBoxFrame) {
        // A thin rounded line in the outline colour of the style's other frames (the style's own
        // group box frame keeps its room for a caption above it).
        QRegion around(box->rect);
        // The line stops short of the caption on either side.
        around -= subControlRect(control, box, SC_GroupBoxLabel, widget).adjusted(-kCaptionGap, 0, kCaptionGap, 0);
        // Moving in half a pixel on each side puts the 1-pixel antialiased line on pixel centres,
        // so it stays sharp.
        const QRectF frame = QRectF(subControlRect(control, box, SC_GroupBoxFrame, widget)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->save();
        painter->setClipRegion(around);
        painter->setRenderHint(QPainter::Antialiasing);
        // darker(140) divides the window colour's value by 1.4.
        painter->setPen(box->palette.color(QPalette::Window).darker(kOutlineDarkness));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(frame, kCornerRadius, kCornerRadius);
        painter->restore();
    }
    QStyleOptionGroupBox caption(*box);
    // The frame bit is removed so the base style draws the caption, but not its own frame.
    caption.subControls &= ~SC_GroupBoxFrame;
    QProxyStyle::drawComplexControl(control, &caption, painter, widget);
}

}  // namespace quillmark
