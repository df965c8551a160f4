#pragma once

#include <vector>

#include <QPointer>
#include <QWidget>

#include "texts/language.h"

namespace quillmark {

// Sets the language table's texts and sizes on a window: each entry whose window name is the
// window's object name reaches its control by object name. Afterwards the window receives a
// QEvent::LanguageChange, on which it recomputes the captions it composes itself in
// windowLanguage(window).
void applyLanguage(QWidget& window, Language language);

// The language last applied to the window: English before any.
Language windowLanguage(const QWidget& window);

// The windows that switch language together. A window joins once it is built and takes the
// current language at once, so a window not shown yet already carries the right texts.
class LanguageSwitch {
public:
    void attach(QWidget& window, Language language);
    void apply(Language language);

private:
    std::vector<QPointer<QWidget>> windows_;
};

}  // namespace quillmark
