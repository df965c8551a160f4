#pragma once

#include <QProxyStyle>

namespace quillmark {

// Draws a group box's caption on its frame's top line, the line broken around the caption, as
// the form was designed; the style under it (Fusion by default) puts the caption above the
// frame, where the fields placed at the form's bounds would cover the line.
class GroupBoxStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

}  // namespace quillmark
