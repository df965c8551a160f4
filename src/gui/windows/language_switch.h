#pragma once

#include <memory>
#include <vector>

#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include "texts/language.h"

namespace quillmark {

// Sets the language table's texts on a window: each entry whose window name is the
// window's object name reaches its control by object name. Afterwards the window receives a
// QEvent::LanguageChange, on which it recomputes the captions it composes itself in
// windowLanguage(window).
void applyLanguage(QWidget& window, Language language);

// The language last applied to the window: English before any.
Language windowLanguage(const QWidget& window);

// The windows that switch language together. A window joins once it is built and takes the
// current language at once, so a window not shown yet already carries the right texts. In French
// Qt's own translations (qtbase_fr, from Qt's translations folder) are installed as well, so
// that standard buttons and file dialogs follow; when they are missing Qt's texts stay English.
class LanguageSwitch {
public:
    LanguageSwitch();
    ~LanguageSwitch();
    LanguageSwitch(const LanguageSwitch&) = delete;
    LanguageSwitch& operator=(const LanguageSwitch&) = delete;

    void attach(QWidget& window, Language language);
    void apply(Language language);

    // True while Qt's French translations are installed.
    bool qtTranslationsInstalled() const;

private:
    std::vector<QPointer<QWidget>> windows_;
    std::unique_ptr<QTranslator> qtTranslations_;
    bool installed_ = false;
};

}  // namespace quillmark
