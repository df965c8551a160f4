// The creation panel (the user's key pair) and the export of the public key.

#include <ctime>
#include <system_error>

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>

#include "keys/key_pair.h"
#include "keys/key_text.h"
#include "platform/file_copier.h"
#include "platform/settings_store.h"
#include "windows/dialog_service.h"
#include "windows/file_dialogs.h"
#include "windows/key_window.h"
#include "windows/password_caption.h"
#include "windows/text_conversion.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

// The text as stored; when a character cannot be stored, each such character stands as "?"
// (so the checks still see the text's length and its "@") and the first one is noted.
std::string storedOrStandIn(const QString& typed, std::optional<QString>& unstorable) {
    try {
        return storedText(typed);
    } catch (const UserError& error) {
        // Callers that pass the same optional for several texts keep the first failure: in
        // onCreateClicked a name character wins over one in the e-mail address.
        if (!unstorable) {
            unstorable = QString::fromStdString(error.detail());
        }
    }
    std::string standIn;
    // Each code point is stored on its own, so storable characters keep their stored form. A text
    // of two storable characters and one that cannot be stored gives those two followed by "?".
    for (const char32_t character : typed.toUcs4()) {
        try {
            standIn += storedText(QString::fromUcs4(&character, 1));
        } catch (const UserError&) {
            standIn += '?';
        }
    }
    return standIn;
}

// Restores the cursor in its destructor, so the wait cursor also goes when the work inside its
// scope throws.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

void KeyWindow::loadCreationSettings() {
    SettingsStore store;
    // The stored name and e-mail address are restored only when the mask setting already exists.
    // On a first run only the default is written. A stored 0 leaves the check box as it was.
    if (const std::optional<int> masked = store.read(settings::password2)) {
        if (*masked == 1) {
            hidePasswordCheck->setChecked(true);
        }
        nameEdit->setText(store.read(settings::name).value_or(QString()));
        emailEdit->setText(store.read(settings::email).value_or(QString()));
    } else {
        store.write(settings::password2, settings::password2.defaultValue);
    }
    // setChecked emits toggled only on a change, so the echo modes and the caption are applied
    // here explicitly.
    onHidePasswordToggled();
    onPasswordEdited();
}

void KeyWindow::onHidePasswordToggled() {
    const QLineEdit::EchoMode echo =
        hidePasswordCheck->isChecked() ? QLineEdit::Password : QLineEdit::Normal;
    passwordEdit->setEchoMode(echo);
    confirmPasswordEdit->setEchoMode(echo);
}

void KeyWindow::onPasswordEdited() {
    // The caption is given the typed length in UTF-16 units and the current Caps Lock state.
    passwordGroup->setTitle(passwordCaption(passwordEdit->text().size(), capsLock_(), language_));
}

std::optional<QString> KeyWindow::ownerOfExistingPair() const {
    try {
        // The owner comes from the secret key's recipe when there is one, otherwise from the
        // public key file. Any read error gives nothing, and the replace question then names no
        // owner.
        if (const std::optional<KeyRecipe> recipe = loadRecipe(files_.secretKey)) {
            return shownText(recipe->name) + QStringLiteral(" <") + shownText(recipe->email) +
                   QLatin1Char('>');
        }
        const PublicKeyEntry owner = readPublicKeyFile(files_.publicKey);
        return shownText(owner.name) + QStringLiteral(" <") + shownText(owner.email) +
               QLatin1Char('>');
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void KeyWindow::onCreateClicked() {
    const QString name = nameEdit->text();
    const QString email = emailEdit->text();
    // The checks run in their order on the texts as typed; a character that cannot be stored
    // is reported once they pass (one of the password without naming it).
    std::optional<QString> unstorable;
    std::string storedName = storedOrStandIn(name, unstorable);
    std::string storedEmail = storedOrStandIn(email, unstorable);
    std::optional<QString> passwordUnstorable;
    SecretText password(storedOrStandIn(passwordEdit->text(), passwordUnstorable));
    if (const std::optional<BilingualText> failed =
            checkNewKey(storedName, storedEmail, password.view())) {
        dialogs_->error(text(*failed));
        return;
    }
    // A typo in a password typed once would make every message for the pair unreadable.
    if (confirmPasswordEdit->text() != passwordEdit->text()) {
        dialogs_->error(text(texts::passwordsDiffer));
        confirmPasswordEdit->clear();
        confirmPasswordEdit->setFocus();
        return;
    }
    if (unstorable) {
        dialogs_->error(text(texts::ownerUnrepresentableCharacter).arg(*unstorable));
        return;
    }
    if (passwordUnstorable) {
        dialogs_->error(text(texts::passwordUnrepresentableCharacter));
        return;
    }

    // Refuse is used when no pair exists. After a Yes to replacing an existing pair, the old one
    // is kept as a backup.
    ExistingKeyPair existing = ExistingKeyPair::Refuse;
    if (keyPairExists(files_)) {
        const std::optional<QString> owner = ownerOfExistingPair();
        if (!dialogs_->confirm(
                text(texts::replaceKeyPair)
                    .arg(owner ? QStringLiteral(" (") + *owner + QLatin1Char(')') : QString()))) {
            return;
        }
        existing = ExistingKeyPair::KeepAsBackup;
    }

    try {
        // Declared inside the try block, so the cursor is restored before the error is shown.
        const WaitCursor waiting;
        NewKeyPair request{std::move(storedName), std::move(storedEmail), std::move(password),
                           creationStamp(std::time(nullptr))};
        createKeyPair(request, files_, existing);
    } catch (const std::exception& error) {
        showError(error, text(texts::cannotWriteKeyPair));
        return;
    }
    SettingsStore store;
    store.write(settings::name, name);
    store.write(settings::email, email);
    store.write(settings::password2, hidePasswordCheck->isChecked() ? 1 : 0);
    // The password has done its work; it does not stay in the hidden window.
    passwordEdit->clear();
    confirmPasswordEdit->clear();
    dialogs_->information(text(texts::keysCreated));
    // accept hides the window; the stored name and e-mail address refill it next time.
    accept();
}

void KeyWindow::exportPublicKey() {
    QString proposed;
    try {
        // proposedExportName throws when there is no pair to export, and that error is shown as
        // "no key created".
        proposed = shownText(proposedExportName(files_));
    } catch (const std::exception& error) {
        showError(error, text(texts::noKeyCreated));
        return;
    }
    const std::optional<QString> chosen = fileDialogs_->saveFile(
        dialogFilter("exportDialog"), proposed, QString::fromLatin1(texts::publicKeySuffix));
    if (!chosen) {
        return;
    }
    // The extension is added before the existence check, because the save dialog was told not to
    // ask about overwriting.
    const std::filesystem::path target = withPublicKeyExtension(toPath(*chosen));
    // An error while checking counts as "does not exist", so no replace question is asked.
    std::error_code ignored;
    if (std::filesystem::exists(target, ignored) &&
        !dialogs_->confirm(text(texts::replaceExport).arg(fromPath(target)))) {
        return;
    }
    try {
        // The public key file must read as a key before it is copied; the entry it yields is not
        // used.
        readPublicKeyFile(files_.publicKey);
    } catch (const std::exception&) {
        dialogs_->error(text(texts::exportSourceMissing));
        return;
    }
    // The copier was set in the constructor to copy the file's date and time as well.
    fileCopier->sourceFile = fromPath(files_.publicKey);
    fileCopier->destinationFile = fromPath(target);
    try {
        fileCopier->execute();
    } catch (const std::exception& error) {
        showError(error, text(texts::exportNotWritten));
        return;
    }
    dialogs_->information(text(texts::keyExported));
}

}  // namespace quillmark
