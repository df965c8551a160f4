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
#include "platform/single_instance.h"
#include "windows/dialog_service.h"
#include "windows/key_window.h"
#include "windows/quillmark_window.h"
#include "windows/text_conversion.h"
#include "windows/window_pipeline.h"
#include "windows/window_texts.h"

// Lets a PublicKeyEntry be carried in a QVariant as the data of a recipient list item.
Q_DECLARE_METATYPE(quillmark::PublicKeyEntry)

namespace quillmark {

// The hooks capture keys by reference, so the key window must outlive any call through them. The
// recipient list is reloaded, in public-key mode only, when the key window reports a store change,
// when it closes, when a restore is requested, and once right away.
void TQuillmark::attachKeyWindow(TQuillmark2& keys)
{
    hooks_.loadPublicKeyStore = [&keys] { return loadKeyStore(keys.keyFiles().store); };
    hooks_.askPassPhrase = [&keys] { return keys.askPassPhrase(); };
    hooks_.createKey = [&keys] { keys.CreateKey1Click(); };
    hooks_.exportKey = [&keys] { keys.ExportKey1Click(); };
    hooks_.keys = [&keys] { keys.Keys1Click(); };
    for (QAction* item : {CreateKey1, ExportKey1, Keys1}) {
        item->setEnabled(true);
    }
    attachWindow(keys);
    connect(this, &TQuillmark::capsLockChanged, &keys, &TQuillmark2::capsLockChanged);
    const auto storeMayHaveChanged = [this] {
        if (RadioButton2->isChecked()) {
            reloadRecipients(true);
        }
    };
    connect(&keys, &TQuillmark2::storeChanged, this, storeMayHaveChanged);
    connect(&keys, &QDialog::finished, this, storeMayHaveChanged);
    connect(VrRunOnce1, &TVrRunOnce::restoreRequested, this, storeMayHaveChanged);
    connect(VrRunOnce1, &TVrRunOnce::restoreRequested, &keys, &TQuillmark2::FormActivate);
    storeMayHaveChanged();
}

void TQuillmark::reloadRecipients(bool keepRecipient)
{
    // Read before clear(), which drops the items and their data.
    const std::optional<PublicKeyEntry> chosen = keepRecipient ? chosenRecipient() : std::nullopt;
    ComboBox1->clear();
    if (!hooks_.loadPublicKeyStore) {
        return;
    }
    std::vector<PublicKeyEntry> entries;
    try {
        entries = hooks_.loadPublicKeyStore();
    } catch (...) {
        return;  // a damaged store leaves the list empty; HIDE then tells why
    }
    // Each item carries its entry, so an item always stands for the key it shows.
    int index = -1;
    for (const PublicKeyEntry& entry : entries) {
        // With duplicate entries, only the first match is selected; with no match, index stays -1
        // and nothing is selected.
        if (chosen && entry == *chosen && index < 0) {
            index = ComboBox1->count();
        }
        ComboBox1->addItem(shownText(entry.name) + QStringLiteral(" - ") + shownText(entry.email),
                           QVariant::fromValue(entry));
    }
    ComboBox1->setCurrentIndex(index);
}

// With no current item the data is an invalid QVariant, which cannot convert, so nullopt is
// returned.
std::optional<PublicKeyEntry> TQuillmark::chosenRecipient() const
{
    const QVariant entry = ComboBox1->currentData();
    if (!entry.canConvert<PublicKeyEntry>()) {
        return std::nullopt;
    }
    return entry.value<PublicKeyEntry>();
}

// The store is read again at HIDE time: a recipient removed since the list was loaded gives
// KeyNotInStore and a reload. An EUserError from loading is shown; other exceptions go to the
// caller.
std::optional<PublicKeyEntry> TQuillmark::storedRecipient()
{
    const std::optional<PublicKeyEntry> chosen = chosenRecipient();
    try {
        const std::vector<PublicKeyEntry> entries =
            hooks_.loadPublicKeyStore ? hooks_.loadPublicKeyStore() : std::vector<PublicKeyEntry>();
        if (chosen && std::find(entries.begin(), entries.end(), *chosen) != entries.end()) {
            return chosen;
        }
        dialogs_->error(messageText(MessageId::KeyNotInStore, languageFlag_));
    } catch (const EUserError& error) {
        dialogs_->error(QString::fromStdString(error.text(languageFlag_)));
    }
    reloadRecipients(true);
    return std::nullopt;
}

// Inside runOperation, an exception is reported as cannotReadPicture and the typed message is put
// back.
void TQuillmark::showForKeyPair(const QString& typedMessage)
{
    setStatus(messageText(MessageId::Decoding, languageFlag_));
    runOperation(texts::cannotReadPicture, typedMessage, [&] {
        const std::string comment = readPictureComment(toPath(picturePath_));
        // The password is asked only when there is something it could open.
        const PayloadKind kind = readCommentPayload(comment).kind;
        // Only a public-key or password payload goes on to the pass phrase; anything else reports
        // that there is no message.
        if (kind != PayloadKind::PublicKey && kind != PayloadKind::Password) {
            failOperation(messageText(MessageId::NoMessage, languageFlag_), typedMessage);
            return;
        }
        std::optional<SecretText> passPhrase = hooks_.askPassPhrase ? hooks_.askPassPhrase() : std::nullopt;
        if (!passPhrase) {
            // Cancelled, or the private key is missing and its error was shown: nothing to open.
            setStatus(QString());
            return;
        }
        finishShow(pipeline_->showForKeyPair(comment, std::move(*passPhrase)), typedMessage);
    });
}

}  // namespace quillmark
