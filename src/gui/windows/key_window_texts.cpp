/*
 * Applies a table of control texts to a window: each entry's control is found by object name below
 * root, its caption is set according to its kind, and its width changes when the entry gives one
 * for the language.
 */
#include "windows/key_window_texts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace quillmark {

void applyControlTexts(QWidget& root, std::span<const ControlText> texts, int language)
{
    for (const ControlText& entry : texts) {
        auto* control = root.findChild<QWidget*>(QString::fromLatin1(entry.control));
        if (control == nullptr) {
            continue;
        }
        const QString text = entry.text.in(language);
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            button->setText(text);
        } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
            box->setTitle(text);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            label->setText(text);
        }
        // A width of 0 keeps the control's width, and any language other than kEnglish takes
        // frenchWidth; CheckBox1 becomes 137 pixels wide in English and 167 in French, its height
        // unchanged.
        const int width = language == kEnglish ? entry.englishWidth : entry.frenchWidth;
        if (width > 0) {
            control->resize(width, control->height());
        }
    }
}

}  // namespace quillmark
