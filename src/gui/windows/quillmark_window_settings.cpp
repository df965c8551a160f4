// The user's settings, the language switch, the help page and the web site.
#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/program_files.h"
#include "platform/settings_store.h"
#include "widgets/limited_text_edit.h"
#include "windows/dialog_service.h"
#include "windows/project_info.h"
#include "windows/quillmark_window.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

constexpr int kMasked = 1;
constexpr int kSymmetricCipher = 2;

}  // namespace

void TQuillmark::attachWindow(QWidget& window)
{
    languageSwitch_.attach(window, languageFlag_);
}

void TQuillmark::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    } else if (event->type() == QEvent::LanguageChange) {
        // The two captions that count what was typed are composed again in the new language.
        Edit1Change();
        if (!Memo1->toPlainText().isEmpty()) {
            Memo1Change();
        }
        if (previewFailure_) {
            showPreviewFailure(*previewFailure_);
        }
    }
    QMainWindow::changeEvent(event);
}

void TQuillmark::FormActivate()
{
    KeyState1CapsLock();
    try {
        applySettings();
    } catch (...) {
        // A settings failure leaves the window as it is.
    }
}

// Each value that cannot be read (missing, or not a number) is given its default, which is
// written and applied at once; the values that read well are applied as they are.
void TQuillmark::applySettings()
{
    SettingsStore store;
    const bool masked = store.readOrWriteDefault(settings::password) == kMasked;
    MaskedPassword1->setChecked(masked);
    Edit1->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);

    if (store.readOrWriteDefault(settings::typeOfCipher) == kSymmetricCipher) {
        RadioButton1->setChecked(true);  // runs its handler when it was not selected
    } else if (!RadioButton2->isChecked()) {
        RadioButton2->setChecked(true);
    } else {
        // Already in public-key mode: set up again and reload the store, keeping the recipient.
        applyPublicKeyMode(true);
    }

    if (store.readOrWriteDefault(settings::tongue) == kFrench) {
        BitBtn3Click();
    }
}

void TQuillmark::switchLanguage(int language)
{
    languageFlag_ = language;
    languageSwitch_.apply(language);
    SettingsStore().write(settings::tongue, language);
}

void TQuillmark::BitBtn3Click()
{
    switchLanguage(kFrench);
}

void TQuillmark::BitBtn4Click()
{
    switchLanguage(kEnglish);
}

void TQuillmark::Help1Click()
{
    const QString name = languageFlag_ == kEnglish ? QStringLiteral("Help.hta") : QStringLiteral("Aide.hta");
    const std::optional<QString> page = findProgramFile(name, dataFolders_);
    if (!page) {
        dialogs_->error(text(texts::helpPageMissing) + QStringLiteral(": ") + name);
        return;
    }
    // Handed over as HTML; the page itself when no copy can be made.
    const QString view = htmlViewOf(*page);
    openAddress(QUrl::fromLocalFile(view.isEmpty() ? *page : view));
}

void TQuillmark::VrHyperLink1Click()
{
    openAddress(QUrl(QString::fromLatin1(project::kWebsite)));
}

void TQuillmark::openAddress(const QUrl& address)
{
    if (!openUrl_(address)) {
        dialogs_->error(text(texts::cannotOpenAddress) + QStringLiteral(": ")
                        + address.toDisplayString(QUrl::PreferLocalFile));
    }
}

}  // namespace quillmark
