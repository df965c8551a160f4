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
#include "windows/main_window.h"
#include "windows/project_info.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

constexpr int kMasked = 1;
constexpr int kSymmetricCipher = 2;

}  // namespace

void MainWindow::attachWindow(QWidget& window) { languageSwitch_.attach(window, language_); }

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        onActivated();
    } else if (event->type() == QEvent::LanguageChange) {
        // The two captions that count what was typed are composed again in the new language.
        onPasswordEdited();
        pictureNameEdit->setCursorPosition(0);
        if (!messageEdit->toPlainText().isEmpty()) {
            onMessageEdited();
        }
        showStatus();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::onActivated() {
    onCapsLockChanged();
    try {
        applySettings();
    } catch (...) {
        // A settings failure leaves the window as it is.
    }
}

// Each value that cannot be read (missing, or not a number) is given its default, which is
// written and applied at once; the values that read well are applied as they are.
void MainWindow::applySettings() {
    SettingsStore store;
    const bool masked = store.readOrWriteDefault(settings::password) == kMasked;
    maskPasswordAction->setChecked(masked);
    passwordEdit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);

    if (store.readOrWriteDefault(settings::typeOfCipher) == kSymmetricCipher) {
        symmetricRadio->setChecked(true);  // runs its handler when it was not selected
    } else if (!asymmetricRadio->isChecked()) {
        asymmetricRadio->setChecked(true);
    } else {
        // Already in public-key mode: set up again and reload the store, keeping the recipient.
        applyPublicKeyMode(true);
    }

    const Language stored = settings::languageOfTongue(store.readOrWriteDefault(settings::tongue));
    if (stored == Language::French) {
        onFrenchFlagClicked();
    }
}

void MainWindow::switchLanguage(Language language) {
    language_ = language;
    languageSwitch_.apply(language);
    SettingsStore().write(settings::tongue, settings::storedTongue(language));
}

void MainWindow::onFrenchFlagClicked() { switchLanguage(Language::French); }

void MainWindow::onEnglishFlagClicked() { switchLanguage(Language::English); }

void MainWindow::onHelpTriggered() {
    const QString name =
        language_ == Language::English ? QStringLiteral("Help.hta") : QStringLiteral("Aide.hta");
    const std::optional<QString> page = findProgramFile(name, dataFolders_);
    if (!page) {
        dialogs_->error(text(texts::helpPageMissing) + QStringLiteral(": ") + name);
        return;
    }
    // Handed over as HTML; the page itself when no copy can be made.
    const QString view = htmlViewOf(*page);
    openAddress(QUrl::fromLocalFile(view.isEmpty() ? *page : view));
}

void MainWindow::openWebsite() { openAddress(QUrl(QString::fromLatin1(project::kWebsite))); }

void MainWindow::openAddress(const QUrl& address) {
    if (!openUrl_(address)) {
        dialogs_->error(text(texts::cannotOpenAddress) + QStringLiteral(": ") +
                        address.toDisplayString(QUrl::PreferLocalFile));
    }
}

}  // namespace quillmark
