/*
 * Pushes the language table's texts onto windows and keeps Qt's own French translations in step.
 * applyLanguage walks each table entry whose window name matches the window's object name, finds
 * the control by object name and sets the text its role calls for. It then records the language as
 * a window property and sends a LanguageChange event. LanguageSwitch keeps guarded pointers to
 * attached windows, so a destroyed window is skipped and later dropped, and owns the translator it
 * installs for French and removes for English.
 */
#include "windows/language_switch.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>

#include "windows/dialog_service.h"
#include "windows/language_table.h"

namespace quillmark {
namespace {

// Name of the dynamic property that windowLanguage reads back; it holds the Language in a
// QVariant.
constexpr const char* kLanguageProperty = "language";

void setCaption(QObject& control, const QString& text) {
    if (auto* menu = qobject_cast<QMenu*>(&control)) {
        menu->setTitle(text);
    } else if (auto* action = qobject_cast<QAction*>(&control)) {
        action->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(&control)) {
        group->setTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(&control)) {
        label->setText(text);
    }
}

void setHint(QObject& control, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(&control)) {
        action->setToolTip(text);
    } else if (auto* widget = qobject_cast<QWidget*>(&control)) {
        widget->setToolTip(text);
    }
}

void setAccessibleText(QObject& control, TextRole role, const QString& text) {
    if (auto* widget = qobject_cast<QWidget*>(&control)) {
        if (role == TextRole::AccessibleName) {
            widget->setAccessibleName(text);
        } else {
            widget->setAccessibleDescription(text);
        }
    }
}

// Only a field still showing the prompt, in either language, is rewritten, so text the user typed
// survives a switch.
void setPrompt(QObject& control, const BilingualText& prompt, Language language) {
    if (auto* field = qobject_cast<QLineEdit*>(&control); field && matches(prompt, field->text())) {
        field->setText(qtText(prompt, language));
    }
}

}  // namespace

void applyLanguage(QWidget& window, Language language) {
    const QString windowName = window.objectName();
    for (const LanguageEntry& entry : languageTable()) {
        if (windowName !=
            QLatin1String(entry.window.data(), static_cast<qsizetype>(entry.window.size()))) {
            continue;
        }
        const QString name =
            QString::fromLatin1(entry.control.data(), static_cast<qsizetype>(entry.control.size()));
        QObject* control = window.findChild<QObject*>(name);
        if (control == nullptr) {
            continue;  // a dialog made when it runs reads its filter then
        }
        switch (entry.role) {
        case TextRole::Caption: setCaption(*control, entry.in(language)); break;
        case TextRole::Hint: setHint(*control, entry.in(language)); break;
        case TextRole::Prompt: setPrompt(*control, entry.text, language); break;
        case TextRole::AccessibleName:
        case TextRole::AccessibleDescription:
            setAccessibleText(*control, entry.role, entry.in(language));
            break;
        case TextRole::Filter:
            if (auto* dialog = qobject_cast<QFileDialog*>(control)) {
                dialog->setNameFilter(qtFileFilter(entry.in(language)));
            }
            break;
        }
    }
    // The property is set before the event is sent, so a handler calling windowLanguage already
    // gets the new language.
    window.setProperty(kLanguageProperty, QVariant::fromValue(language));
    QEvent changed(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&window, &changed);
}

Language windowLanguage(const QWidget& window) {
    const QVariant language = window.property(kLanguageProperty);
    // A window never given a language reads as English.
    return language.isValid() ? language.value<Language>() : Language::English;
}

LanguageSwitch::LanguageSwitch() : qtTranslations_(std::make_unique<QTranslator>()) {}

// The translator is removed from the application before the unique_ptr deletes it.
LanguageSwitch::~LanguageSwitch() {
    if (installed_) {
        QCoreApplication::removeTranslator(qtTranslations_.get());
    }
}

bool LanguageSwitch::qtTranslationsInstalled() const { return installed_; }

void LanguageSwitch::attach(QWidget& window, Language language) {
    // Drops windows destroyed since the last attach, whose QPointer has become null.
    std::erase_if(windows_, [](const QPointer<QWidget>& known) { return known.isNull(); });
    windows_.emplace_back(&window);
    applyLanguage(window, language);
}

void LanguageSwitch::apply(Language language) {
    const bool french = language == Language::French;
    // If qtbase_fr cannot be found the translator stays empty and installed_ stays false, so each
    // later French switch tries the load again; switching to English removes the translator but
    // keeps it loaded.
    if (french && !installed_) {
        // Loaded when first needed; a later switch only installs it again.
        if (qtTranslations_->isEmpty()) {
            static_cast<void>(qtTranslations_->load(
                QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        }
        installed_ = !qtTranslations_->isEmpty() &&
                     QCoreApplication::installTranslator(qtTranslations_.get());
    } else if (!french && installed_) {
        QCoreApplication::removeTranslator(qtTranslations_.get());
        installed_ = false;
    }
    // Every attached window that still exists, shown or not, is relabelled.
    for (const QPointer<QWidget>& window : windows_) {
        if (window) {
            applyLanguage(*window, language);
        }
    }
}

}  // namespace quillmark
