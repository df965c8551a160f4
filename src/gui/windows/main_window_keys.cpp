// The public-key mode: the key window plugged in, the recipient list, HIDE for a recipient and
// SHOW with the key pair's password.
#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QMetaType>
#include <QRadioButton>

#include "jpeg/jpeg_comment.h"
#include "keys/key_store.h"
#include "message/comment_payload.h"
#include "message/public_key_pipeline.h"
#include "platform/single_instance.h"
#include "windows/dialog_service.h"
#include "windows/key_window.h"
#include "windows/main_window.h"
#include "windows/text_conversion.h"
#include "windows/window_texts.h"

// Registers PublicKeyEntry with Qt's meta-type system, so each combo item can carry its entry as
// QVariant data.
Q_DECLARE_METATYPE(quillmark::PublicKeyEntry)

namespace quillmark {

void MainWindow::attachKeyWindow(KeyWindow& keys) {
    // The lambdas hold a reference to keys, so the key window must outlive any use of these hooks.
    // The about hook is left as it was.
    hooks_.loadPublicKeyStore = [&keys] { return loadKeyStore(keys.keyFiles().store); };
    hooks_.askPassPhrase = [&keys] { return keys.askPassPhrase(); };
    hooks_.createKey = [&keys] { keys.showKeyCreation(); };
    hooks_.exportKey = [&keys] { keys.exportPublicKey(); };
    hooks_.keys = [&keys] { keys.showKeyList(); };
    // connectHandlers disabled these actions while their hooks were empty; the hooks now exist.
    for (QAction* item : {createKeyAction, exportKeyAction, keysAction}) {
        item->setEnabled(true);
    }
    attachWindow(keys);
    connect(this, &MainWindow::capsLockChanged, &keys, &KeyWindow::onCapsLockChanged);
    // Reads the list again only in public-key mode, and keeps the chosen recipient if the store
    // still holds it.
    const auto storeMayHaveChanged = [this] {
        if (asymmetricRadio->isChecked()) {
            reloadRecipients(true);
        }
    };
    connect(&keys, &KeyWindow::storeChanged, this, storeMayHaveChanged);
    connect(&keys, &QDialog::finished, this, storeMayHaveChanged);
    connect(singleInstance, &SingleInstance::restoreRequested, this, storeMayHaveChanged);
    connect(singleInstance, &SingleInstance::restoreRequested, &keys, &KeyWindow::onActivated);
    // Runs once right away, so the list reflects the newly plugged-in store.
    storeMayHaveChanged();
}

void MainWindow::reloadRecipients(bool keepRecipient) {
    // The choice is captured before clear(), which drops the combo box's items and their data.
    const std::optional<PublicKeyEntry> chosen = keepRecipient ? chosenRecipient() : std::nullopt;
    recipientCombo->clear();
    if (!hooks_.loadPublicKeyStore) {
        return;
    }
    std::vector<PublicKeyEntry> entries;
    try {
        entries = hooks_.loadPublicKeyStore();
    } catch (const std::exception&) {
        // Any std::exception counts as a damaged store here, not only UserError.
        return;  // a damaged store leaves the list empty; HIDE then tells why
    }
    // Each item carries its entry, so an item always stands for the key it shows.
    int index = -1;
    for (const PublicKeyEntry& entry : entries) {
        // index < 0 keeps the first match when the store holds duplicates. With no match, the
        // index stays -1 and nothing is chosen.
        if (chosen && entry == *chosen && index < 0) {
            index = recipientCombo->count();
        }
        recipientCombo->addItem(
            shownText(entry.name) + QStringLiteral(" - ") + shownText(entry.email),
            QVariant::fromValue(entry));
    }
    recipientCombo->setCurrentIndex(index);
}

std::optional<PublicKeyEntry> MainWindow::chosenRecipient() const {
    const QVariant entry = recipientCombo->currentData();
    // At index -1, currentData is invalid and cannot convert, so nothing is returned.
    if (!entry.canConvert<PublicKeyEntry>()) {
        return std::nullopt;
    }
    return entry.value<PublicKeyEntry>();
}

std::optional<PublicKeyEntry> MainWindow::storedRecipient() {
    const std::optional<PublicKeyEntry> chosen = chosenRecipient();
    try {
        // The store is read again at HIDE time, so a key removed since the list was filled is
        // refused. Exceptions other than UserError pass to the caller.
        const std::vector<PublicKeyEntry> entries =
            hooks_.loadPublicKeyStore ? hooks_.loadPublicKeyStore() : std::vector<PublicKeyEntry>();
        if (chosen && std::find(entries.begin(), entries.end(), *chosen) != entries.end()) {
            return chosen;
        }
        dialogs_->error(text(texts::keyNotInStore));
    } catch (const UserError& error) {
        dialogs_->error(QString::fromStdString(error.in(language_)));
    }
    reloadRecipients(true);
    return std::nullopt;
}

void MainWindow::showForKeyPair(const QString& typedMessage) {
    setStatus(texts::decoding);
    runOperation(texts::cannotReadPicture, typedMessage, [&] {
        const std::string comment = readPictureComment(toPath(picturePath_));
        // The password is asked only when there is something it could open.
        const PayloadKind kind = readCommentPayload(comment).kind;
        // A password payload means the picture was hidden in symmetric mode, so the user is told
        // to choose that mode.
        if (kind == PayloadKind::Password) {
            failOperation(text(texts::chooseSymmetric), typedMessage);
            return;
        }
        if (kind != PayloadKind::PublicKey) {
            failOperation(text(texts::noMessage), typedMessage);
            return;
        }
        std::optional<SecretText> passPhrase =
            hooks_.askPassPhrase ? hooks_.askPassPhrase() : std::nullopt;
        if (!passPhrase) {
            // Cancelled, or the private key is missing and its error was shown: nothing to open.
            setStatus(std::nullopt);
            return;
        }
        // The pass phrase is moved into the decoder, so no copy stays here.
        finishShow(decodePublicKeyPayload(comment, std::move(*passPhrase)), typedMessage);
    });
}

}  // namespace quillmark
