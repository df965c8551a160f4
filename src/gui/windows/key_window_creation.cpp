// The creation panel (the user's key pair) and the export of the public key.

#include <ctime>
#include <system_error>

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>

#include "keys/key_pair.h"
#include "keys/key_text.h"
#include "platform/file_copy.h"
#include "windows/dialog_service.h"
#include "windows/file_dialogs.h"
#include "windows/key_window.h"
#include "platform/settings_store.h"
#include "windows/window_texts.h"
#include "windows/password_caption.h"
#include "windows/text_conversion.h"

namespace quillmark {
namespace {

// The text as stored; when a character cannot be stored, each such character stands as "?"
// (so the checks still see the text's length and its "@") and the first one is noted.
std::string storedOrStandIn(const QString& typed, std::optional<QString>& unstorable)
{
    try {
        return storedText(typed);
    } catch (const EUserError& error) {
        if (!unstorable) {
            unstorable = QString::fromStdString(error.detail());
        }
    }
    std::string standIn;
    for (const char32_t character : typed.toUcs4()) {
        try {
            standIn += storedText(QString::fromUcs4(&character, 1));
        } catch (const EUserError&) {
            standIn += '?';
        }
    }
    return standIn;
}

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

void TQuillmark2::loadCreationSettings()
{
    SettingsStore store;
    if (const std::optional<int> masked = store.read(settings::password2)) {
        if (*masked == 1) {
            CheckBox1->setChecked(true);
        }
        Edit1->setText(store.read(settings::name).value_or(QString()));
        Edit2->setText(store.read(settings::email).value_or(QString()));
    } else {
        store.write(settings::password2, settings::password2.defaultValue);
    }
    CheckBox1Click();
    Edit3Change();
}

void TQuillmark2::CheckBox1Click()
{
    Edit3->setEchoMode(CheckBox1->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
}

void TQuillmark2::Edit3Change()
{
    GroupBox3->setTitle(passwordCaption(Edit3->text().size(), capsLock_(), language_));
}

std::optional<QString> TQuillmark2::ownerOfExistingPair() const
{
    try {
        if (const std::optional<KeyRecipe> recipe = loadRecipe(files_.secretKey)) {
            return shownText(recipe->name) + QStringLiteral(" <") + shownText(recipe->email)
                + QLatin1Char('>');
        }
        const PublicKeyEntry owner = readPublicKeyFile(files_.publicKey);
        return shownText(owner.name) + QStringLiteral(" <") + shownText(owner.email) + QLatin1Char('>');
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void TQuillmark2::Button3Click()
{
    const QString name = Edit1->text();
    const QString email = Edit2->text();
    // The checks run in their order on the texts as typed; a character that cannot be stored
    // is reported once they pass (one of the password without naming it).
    std::optional<QString> unstorable;
    std::string storedName = storedOrStandIn(name, unstorable);
    std::string storedEmail = storedOrStandIn(email, unstorable);
    std::optional<QString> passwordUnstorable;
    SecretText password(storedOrStandIn(Edit3->text(), passwordUnstorable));
    if (const std::optional<MessageId> failed = checkNewKey(storedName, storedEmail, password.view())) {
        dialogs_->error(messageText(*failed, language_));
        return;
    }
    if (unstorable) {
        dialogs_->error(text(texts::ownerUnrepresentableCharacter).arg(*unstorable));
        return;
    }
    if (passwordUnstorable) {
        dialogs_->error(messageText(MessageId::PasswordUnrepresentableCharacter, language_));
        return;
    }

    ExistingKeyPair existing = ExistingKeyPair::Refuse;
    if (keyPairExists(files_)) {
        const std::optional<QString> owner = ownerOfExistingPair();
        if (!dialogs_->confirm(text(texts::replaceKeyPair)
                                   .arg(owner ? QStringLiteral(" (") + *owner + QLatin1Char(')')
                                              : QString()))) {
            return;
        }
        existing = ExistingKeyPair::KeepAsBackup;
    }

    try {
        const WaitCursor waiting;
        NewKeyPair request{std::move(storedName), std::move(storedEmail), std::move(password),
                           creationStamp(std::time(nullptr))};
        createKeyPair(request, files_, existing);
    } catch (const std::exception& error) {
        showError(error, text(texts::keyPairNotWritten));
        return;
    }
    SettingsStore store;
    store.write(settings::name, name);
    store.write(settings::email, email);
    store.write(settings::password2, CheckBox1->isChecked() ? 1 : 0);
    // The password has done its work; it does not stay in the hidden window.
    Edit3->clear();
    dialogs_->information(messageText(MessageId::KeysCreated, language_));
    accept();
}

void TQuillmark2::ExportKey1Click()
{
    QString proposed;
    try {
        proposed = shownText(proposedExportName(files_));
    } catch (const std::exception& error) {
        showError(error, messageText(MessageId::NoKeyCreated, language_));
        return;
    }
    const std::optional<QString> chosen = fileDialogs_->saveFile(
        dialogFilter("SaveDialog1"), proposed, QString::fromLatin1(texts::publicKeySuffix));
    if (!chosen) {
        return;
    }
    const std::filesystem::path target = withPublicKeyExtension(toPath(*chosen));
    std::error_code ignored;
    if (std::filesystem::exists(target, ignored)
        && !dialogs_->confirm(text(texts::replaceExport).arg(fromPath(target)))) {
        return;
    }
    try {
        readPublicKeyFile(files_.publicKey);
    } catch (const std::exception&) {
        dialogs_->error(messageText(MessageId::ExportSourceMissing, language_));
        return;
    }
    VrCopyFile1->SourceFile = fromPath(files_.publicKey);
    VrCopyFile1->DestFile = fromPath(target);
    try {
        VrCopyFile1->Execute();
    } catch (const std::exception& error) {
        showError(error, text(texts::exportNotWritten));
        return;
    }
    dialogs_->information(messageText(MessageId::KeyExported, language_));
}

}  // namespace quillmark
