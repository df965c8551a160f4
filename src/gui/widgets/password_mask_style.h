#pragma once

#include <QProxyStyle>

namespace quillmark {

// Masks password fields with the character ¤ (U+00A4) instead of the style's own.
class PasswordMaskStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    static constexpr char16_t kMaskCharacter = u'\u00A4';

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override {
        if (hint == SH_LineEdit_PasswordCharacter) {
            return kMaskCharacter;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace quillmark
