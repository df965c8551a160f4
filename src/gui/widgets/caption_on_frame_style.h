#pragma once

#include <QProxyStyle>

namespace quillmark {

// Draws a group box as the windows expect it: the caption sits on the frame's top line, a little
// in from the left edge (the line is broken behind it), and the frame ends two pixels above the
// box's bottom, so a control laid just below still leaves the bottom line visible. Controls
// placed 16 pixels down a box then sit inside the frame instead of over its top.
class CaptionOnFrameStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    static constexpr int kCaptionIndent = 6;
    static constexpr int kBottomGap = 2;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget = nullptr) const override;
    // The frame line itself, over the whole rectangle given (Fusion's own leaves room above it
    // for a caption placed over the frame).
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

}  // namespace quillmark
