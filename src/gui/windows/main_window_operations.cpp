// HIDE, SHOW and the timer that finishes them.
#include <system_error>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include "jpeg/jpeg_comment.h"
#include "message/comment_payload.h"
#include "message/password_pipeline.h"
#include "message/public_key_pipeline.h"
#include "widgets/limited_text_edit.h"
#include "windows/dialog_service.h"
#include "windows/main_window.h"
#include "windows/text_conversion.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

// The password as stored. A character that cannot be stored is reported as the password's,
// without naming it or its place: the error must not show any part of a secret.
std::optional<std::string> storedPassword(const QString& password) {
    try {
        return storedText(password);
    } catch (const UserError&) {
        return std::nullopt;
    }
}

}  // namespace

void MainWindow::failOperation(const QString& error, const QString& typedMessage) {
    shownMessage_.clear();
    messageEdit->setPlainText(typedMessage);
    hiddenFlag_ = 0;
    setStatus(std::nullopt);
    dialogs_->error(error);
}

std::optional<QString> MainWindow::keyStoreDamage() const {
    if (!hooks_.loadPublicKeyStore) {
        return std::nullopt;
    }
    try {
        hooks_.loadPublicKeyStore();
    } catch (const std::exception& error) {
        return errorText(error, text(texts::keyStoreNotRead), language_);
    }
    return std::nullopt;
}

void MainWindow::runOperation(const BilingualText& failure, const QString& typedMessage,
                              const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        failOperation(errorText(error, text(failure), language_), typedMessage);
    }
}

void MainWindow::onHideClicked() {
    const QString typed = typedMessage();
    const bool symmetric = symmetricRadio->isChecked();

    HideRequest request;
    request.picture = pictureOpened() ? toPath(picturePath_) : std::filesystem::path();
    request.destinationName = QFile::encodeName(destinationEdit->text()).toStdString();
    request.mode = symmetric ? EncryptionMode::Symmetric : EncryptionMode::Asymmetric;
    request.recipientChosen = recipientCombo->currentIndex() >= 0;
    request.alreadyHidden = hiddenFlag_ == 1;

    // The checks run first, in their order, on the texts' lengths; a character that cannot be
    // stored is reported once they pass.
    std::optional<QString> unstorable;
    try {
        request.message = storedText(typed);
    } catch (const UserError& error) {
        unstorable = QString::fromStdString(error.in(language_));
        request.message.assign(static_cast<std::size_t>(storedLength(typed)), '?');
    }
    if (symmetric) {
        if (std::optional<std::string> password = storedPassword(passwordEdit->text())) {
            request.password = std::move(*password);
        } else {
            if (!unstorable) {
                unstorable = text(texts::passwordUnrepresentableCharacter);
            }
            request.password.assign(static_cast<std::size_t>(passwordEdit->text().size()), '?');
        }
    }
    if (const std::optional<BilingualText> failed = checkHide(request)) {
        // No recipient to choose because the store cannot be read: that is what the user must
        // know.
        const std::optional<QString> damage =
            *failed == texts::mustChoosePublicKey ? keyStoreDamage() : std::nullopt;
        dialogs_->error(damage ? *damage : text(*failed));
        return;
    }
    if (unstorable) {
        dialogs_->error(*unstorable);
        return;
    }
    std::optional<PublicKeyEntry> recipient;
    if (!symmetric && !(recipient = storedRecipient())) {
        return;
    }

    hiddenFlag_ = 1;
    shownMessage_.clear();
    setStatus(texts::coding);
    runOperation(texts::cannotWritePicture, typed, [&] {
        const HideResult result =
            recipient ? hideForRecipient(request, recipient->key) : hidePicture(request);
        // Kept absolute, so the report names the file wherever the current folder goes later.
        destinationPath_ = destinationEdit->text().isEmpty()
                               ? QString()
                               : QFileInfo(fromPath(result.writtenFile)).absoluteFilePath();
        messageEdit->setPlainText(QString::fromStdString(result.comment));
        setStatus(texts::codingDone);
        setBusy(true);
    });
}

void MainWindow::onShowClicked() {
    const QString typed = typedMessage();
    if (!pictureOpened()) {
        dialogs_->error(text(texts::noImageOpened));
        return;
    }
    if (!symmetricRadio->isChecked()) {
        showForKeyPair(typed);
        return;
    }
    ShowRequest request;
    request.picture = toPath(picturePath_);
    if (std::optional<std::string> password = storedPassword(passwordEdit->text())) {
        request.password = std::move(*password);
    } else {
        dialogs_->error(text(texts::passwordUnrepresentableCharacter));
        return;
    }

    setStatus(texts::decoding);
    runOperation(texts::cannotReadPicture, typed, [&] {
        const std::string comment = readPictureComment(request.picture);
        // A message for a public key is no matter of password: say which mode opens it.
        if (readCommentPayload(comment).kind == PayloadKind::PublicKey) {
            failOperation(text(texts::chooseAsymmetric), typed);
            return;
        }
        finishShow(showComment(comment, request.password), typed);
    });
}

void MainWindow::finishShow(const ShowResult& result, const QString& typedMessage) {
    if (result.status != ShowStatus::Shown) {
        failOperation(text(messageFor(result.status)), typedMessage);
        return;
    }
    shownMessage_ = shownText(result.message);
    messageEdit->setPlainText(shownMessage_);
    setStatus(texts::decodingDone);
    setBusy(true);
    if (result.notEnciphered) {
        // Shown over the message: anyone could have read or written it.
        dialogs_->information(text(texts::notEnciphered));
    }
}

void MainWindow::onFinishTimeout() {
    if (hiddenFlag_ == 1) {
        const QString written = destinationEdit->text().isEmpty() ? picturePath_ : destinationPath_;
        qint64 newSize = 0;
        QFile file(written);
        if (file.open(QIODevice::ReadOnly)) {
            newSize = file.size();
        }
        const std::string report =
            hideReport(written.toStdString(), static_cast<std::uint64_t>(pictureSize_),
                       static_cast<std::uint64_t>(newSize), language_,
                       windowLocale(language_).groupSeparator().toStdString());
        clearAll();
        dialogs_->information(QString::fromStdString(report));
    }
    setBusy(false);
}

}  // namespace quillmark
