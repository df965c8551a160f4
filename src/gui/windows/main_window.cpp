/*
 * Builds the main window and runs its picture, message, password and mode controls. The
 * constructor lays out the form, creates the finish timer, the lock-key watcher and the
 * single-instance guard, wires the handlers, and applies the settings before the window first
 * shows. The picture's state lives in picturePath_, pictureSize_ and the preview label. The status
 * bar shows either a bilingual status or a preview failure, never both, and showStatus redraws
 * whichever one is set in the current language. Every drag goes through droppedPicture, and a drop
 * opens the picture only while the Open button is enabled, so setBusy also blocks drops during a
 * HIDE or SHOW.
 */
#include "windows/main_window.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QUrl>

#include "platform/lock_key_watcher.h"
#include "platform/program_files.h"
#include "platform/settings_store.h"
#include "platform/single_instance.h"
#include "preview/label_preview.h"
#include "widgets/application_style.h"
#include "widgets/caption_on_frame_style.h"
#include "widgets/interface_font.h"
#include "widgets/limited_text_edit.h"
#include "widgets/password_mask_style.h"
#include "windows/dialog_service.h"
#include "windows/first_paint.h"
#include "windows/language_table.h"
#include "windows/password_caption.h"
#include "windows/ui_main_window.h"
#include "windows/window_placement.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

// Interval of finishTimer, which setBusy starts while an operation is finishing; each timeout goes
// to onFinishTimeout.
constexpr int kTimerIntervalMs = 1000;
// Values stored under settings::typeOfCipher by onSymmetricChosen and onAsymmetricChosen.
constexpr int kSymmetricCipher = 2;
constexpr int kPublicKeyCipher = 1;

}  // namespace

// Only the name's suffix is checked, in any letter case: "photo.JPEG" passes and "photo.jpg.txt"
// does not. The file's existence and content are not looked at.
bool isJpegFileName(const QString& path) {
    return path.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".jpeg"), Qt::CaseInsensitive);
}

// When the caller leaves them empty, the dialog service, the URL opener and the data folders fall
// back to a Qt dialog service, the desktop's opener and the program's data folders.
MainWindow::MainWindow(std::shared_ptr<DialogService> dialogs, WindowHooks hooks,
                       WindowOptions options)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      form_(std::make_unique<Ui::MainWindowForm>()),
      dialogs_(dialogs ? std::move(dialogs) : std::make_shared<QtDialogService>(this)),
      hooks_(std::move(hooks)),
      maskStyle_(std::make_unique<PasswordMaskStyle>(newApplicationStyle())),
      groupStyle_(std::make_unique<CaptionOnFrameStyle>(newApplicationStyle())),
      openUrl_(options.openUrl ? std::move(options.openUrl) : desktopUrlOpener()),
      dataFolders_(options.dataFolders.isEmpty() ? programDataFolders()
                                                 : std::move(options.dataFolders)) {
    // The object name is window_names::main, the same key that onOpenClicked uses to look up this
    // window's entries in the language table.
    setObjectName(QString::fromLatin1(window_names::main.data(), window_names::main.size()));
    // The icon's engine (SVG) loads once the window is on screen.
    afterFirstPaint(*this,
                    [this] { setWindowIcon(QIcon(QStringLiteral(":/icons/quillmark.svg"))); });
    setFont(interfaceFont(13));
    // buildForm assigns every control pointer, so it must run before any line below touches a
    // control.
    buildForm();

    // Created after buildForm and before connectHandlers, which connects its timeout signal.
    finishTimer = new QTimer(this);
    finishTimer->setObjectName(QStringLiteral("finishTimer"));
    finishTimer->setInterval(kTimerIntervalMs);

    // The watcher must exist before connectHandlers connects its capsLockChanged signal.
    lockKeyWatcher = new LockKeyWatcher(
        this, options.lockStateSource ? options.lockStateSource() : makeSystemLockStateSource());
    lockKeyWatcher->setObjectName(QStringLiteral("lockKeyWatcher"));
    singleInstance = new SingleInstance(this);
    singleInstance->setObjectName(QStringLiteral("singleInstance"));

    connectHandlers();
    setAcceptDrops(true);
    // Drags over these fields are routed to eventFilter, so a JPEG dropped on a field opens as the
    // picture instead of being handled by the field.
    for (QWidget* target :
         {static_cast<QWidget*>(messageEdit->viewport()), static_cast<QWidget*>(passwordEdit),
          static_cast<QWidget*>(pictureNameEdit), static_cast<QWidget*>(destinationEdit)}) {
        target->installEventFilter(this);
    }
    // The English texts and sizes come from the language table.
    languageSwitch_.attach(*this, language_);
    // Starts idle: the buttons and menus are enabled and finishTimer is stopped.
    setBusy(false);

    // The picture group is wide enough for the field's prompt in either language beside Open.
    const QFontMetrics promptMetrics = pictureNameEdit->fontMetrics();
    // The wider of the two translations of the prompt is used, so a language switch never clips
    // it.
    const int promptWidth =
        std::max(promptMetrics.horizontalAdvance(qtText(texts::selectAPicture, Language::English)),
                 promptMetrics.horizontalAdvance(qtText(texts::selectAPicture, Language::French)));
    QStyleOptionFrame field;
    field.initFrom(pictureNameEdit);
    field.lineWidth = pictureNameEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &field,
                                                            pictureNameEdit);
    constexpr int kFieldTextMargins = 2 * 2 + 1;  // QLineEdit's side margins and its cursor
    // The style adds its frame and padding around the text width and returns the line edit's full
    // width.
    const int fieldWidth =
        pictureNameEdit->style()
            ->sizeFromContents(QStyle::CT_LineEdit, &field,
                               QSize(promptWidth + kFieldTextMargins, pictureNameEdit->height()),
                               pictureNameEdit)
            .width();
    const QMargins groupMargins = pictureGroup->layout()->contentsMargins();
    // The least width is the field width plus Open's hinted width plus the group's side margins.
    // For example, a 180-pixel field, a 75-pixel button and 9-pixel margins give 273.
    pictureGroup->setMinimumWidth(fieldWidth + openButton->sizeHint().width() +
                                  groupMargins.left() + groupMargins.right());

    // Opens at the form's size, its least.
    resize(minimumSizeHint());
    // The window is placed in the middle of the screen it is on.
    centreOnScreen(*this, screen());

    if (options.singleInstance) {
        // When another instance is running, start can set terminationRequested, and the settings
        // below are then skipped.
        singleInstance->start(this);
    }
    if (!terminationRequested()) {
        // The settings are applied before the window first shows, so it never shows a state
        // they are about to change; every later activation applies them again.
        onActivated();
    }
    // The keyboard starts on the selected mode, its focus shown as it is after a Tab.
    (symmetricRadio->isChecked() ? symmetricRadio : asymmetricRadio)->setFocus();
    // Makes the focus frame visible at once, as it would be after a Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

MainWindow::~MainWindow() {
    // The controls must let go of the window's styles before the styles are destroyed.
    passwordEdit->setStyle(nullptr);
    // Every group box was given groupStyle_ in buildForm, so each one is reset here.
    for (QGroupBox* box : findChildren<QGroupBox*>()) {
        box->setStyle(nullptr);
    }
}

QString MainWindow::text(const BilingualText& texts) const { return qtText(texts, language_); }

bool MainWindow::terminationRequested() const { return singleInstance->terminationRequested(); }

bool MainWindow::isPicturePrompt(const QString& value) const {
    return matches(texts::selectAPicture, value);
}

// A picture counts as opened only when a path is stored and that path is not the prompt text.
bool MainWindow::pictureOpened() const {
    return !picturePath_.isEmpty() && !isPicturePrompt(picturePath_);
}

void MainWindow::setStatus(std::optional<BilingualText> status) {
    // A new status replaces any preview failure, so an old failure never hides a later message.
    previewFailure_.reset();
    status_ = status;
    showStatus();
}

void MainWindow::showStatus() {
    // A preview failure takes priority. setStatus and showPreviewFailure each clear the other, so
    // only one of the two is ever set.
    if (previewFailure_) {
        statusText->setText(previewFailureText(*previewFailure_, language_));
    } else {
        statusText->setText(status_ ? text(*status_) : QString());
    }
}

void MainWindow::showPreviewFailure(PreviewFailure failure) {
    status_.reset();
    previewFailure_ = failure;
    showStatus();
}

void MainWindow::clearPreview() {
    LabelPreview::of(previewLabel)->clear();
    // Only a preview failure is removed from the status bar; any other status stays.
    if (previewFailure_) {
        setStatus(std::nullopt);  // the failure was about the picture now gone
    }
}

bool MainWindow::showsShownMessage() const {
    // An empty shownMessage_ means no SHOW result is kept, so an empty field never counts as
    // showing one.
    return !shownMessage_.isEmpty() && messageEdit->toPlainText() == shownMessage_;
}

QString MainWindow::typedMessage() const {
    // Used when a failed operation restores the field, so a message that a SHOW displayed is not
    // put back as if the user had typed it.
    return showsShownMessage() ? QString() : messageEdit->toPlainText();
}

void MainWindow::forgetShownMessage() {
    // The field is cleared only while it still shows the SHOW result untouched; text the user
    // edited stays.
    if (showsShownMessage()) {
        messageEdit->clear();
    }
    shownMessage_.clear();
}

void MainWindow::setBusy(bool finishing) {
    hideButton->setEnabled(!finishing);
    showButton->setEnabled(!finishing);
    openButton->setEnabled(!finishing);
    // About also stays disabled whenever hooks_.about is empty, busy or not.
    aboutAction->setEnabled(!finishing && static_cast<bool>(hooks_.about));
    optionsMenu->menuAction()->setEnabled(!finishing);
    // Disabling Open also blocks drops, because eventFilter and dropEvent check whether Open is
    // enabled.
    if (finishing) {
        finishTimer->start();
    } else {
        finishTimer->stop();
    }
}

void MainWindow::onOpenClicked() {
    // The prompt is cleared before the dialog opens. If the dialog is cancelled, the prompt comes
    // back and the tooltip and preview are cleared, while picturePath_ keeps its value.
    if (isPicturePrompt(pictureNameEdit->text())) {
        pictureNameEdit->clear();
    }
    const std::optional<QString> chosen = dialogs_->choosePicture(
        languageEntry(window_names::main, "openPictureDialog", TextRole::Filter).in(language_));
    if (!chosen) {
        pictureNameEdit->setText(text(texts::selectAPicture));
        pictureNameEdit->setToolTip(QString());
        clearPreview();
        return;
    }
    openPicture(*chosen);
}

void MainWindow::openPicture(const QString& path) {
    const QFileInfo info(path);
    // Names without a folder (the destination) are resolved beside the chosen picture.
    QDir::setCurrent(info.absolutePath());
    // The absolute path is stored, so it stays valid after the current folder changes again.
    picturePath_ = info.absoluteFilePath();
    forgetShownMessage();  // it belonged to the picture before
    pictureNameEdit->setText(info.fileName());
    pictureNameEdit->setToolTip(QDir::toNativeSeparators(picturePath_));

    QFile file(picturePath_);
    // If the file cannot be opened, pictureSize_ keeps its earlier value.
    if (file.open(QIODevice::ReadOnly)) {
        pictureSize_ = file.size();
    }
    // Decoded off the GUI thread, under a busy cursor; a later picture or clearPreview drops it.
    if (previewFailure_) {
        setStatus(std::nullopt);
    }
    LabelPreview::of(previewLabel)->show(picturePath_);
}

void MainWindow::onPasswordEdited() {
    // The caption combines the typed length and the Caps Lock state through passwordCaption.
    passwordGroup->setTitle(
        passwordCaption(passwordEdit->text().size(), lockKeyWatcher->capsLock(), language_));
}

void MainWindow::onMessageEdited() {
    // resting is kMessageLimit minus the stored length. With 29,999 stored, resting is 1 and the
    // singular word follows; 2 or more take the plural, and 0 also takes the singular.
    const qsizetype resting = kMessageLimit - messageEdit->storedLength();
    messageGroup->setTitle(text(texts::textResting) +
                           windowLocale(language_).toString(static_cast<qlonglong>(resting)) +
                           text(resting > 1 ? texts::charactersResting : texts::characterResting));
}

void MainWindow::onPictureNameChanged() {
    pictureNameEdit->setCursorPosition(0);  // a long name shows its beginning
    // Erase is offered only when the field holds a file name, not the prompt.
    erasePictureAction->setEnabled(!isPicturePrompt(pictureNameEdit->text()));
}

void MainWindow::onMaskPasswordToggled() {
    // The action toggles its own check mark before this runs.
    const bool masked = maskPasswordAction->isChecked();
    passwordEdit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    // Saved as 1 or 0 under settings::password.
    SettingsStore().write(settings::password, masked ? 1 : 0);
}

// Resets every field and the picture state without touching the file on disk. Index -1 leaves no
// recipient chosen.
void MainWindow::clearAll() {
    shownMessage_.clear();
    passwordEdit->clear();
    destinationEdit->clear();
    messageEdit->clear();
    recipientCombo->setCurrentIndex(-1);
    pictureNameEdit->setText(text(texts::selectAPicture));
    pictureNameEdit->setToolTip(QString());
    clearPreview();
    messageGroup->setTitle(fullMessageCaption(language_));
    picturePath_.clear();
    destinationPath_.clear();
    hiddenFlag_ = 0;
    pictureSize_ = 0;
}

void MainWindow::onErasePictureTriggered() {
    // The question is asked even when no picture is opened; in that case the answer is then
    // ignored.
    if (!dialogs_->confirm(text(texts::erasePictureQuestion)) || !pictureOpened()) {
        return;
    }
    // Deleted first: a picture that stays on the disk stays opened, and the user learns why.
    QFile picture(picturePath_);
    // On failure, the error is shown with QFile's errorString, and the picture stays opened.
    if (!picture.remove()) {
        dialogs_->error(text(texts::cannotErasePicture) + QStringLiteral(": ") +
                        picture.errorString());
        return;
    }
    clearPreview();
    forgetShownMessage();
    picturePath_.clear();
    pictureNameEdit->setText(text(texts::selectAPicture));
    pictureNameEdit->setToolTip(QString());
}

void MainWindow::applySymmetricMode() {
    // The combo box takes the window's button colour for both its button and its base, so it looks
    // inactive. The password field gets a white base, and the chosen recipient is dropped.
    QPalette combo = recipientCombo->palette();
    combo.setColor(QPalette::Button, palette().color(QPalette::Button));
    combo.setColor(QPalette::Base, palette().color(QPalette::Button));
    recipientCombo->setPalette(combo);
    recipientCombo->setCurrentIndex(-1);
    QPalette edit = passwordEdit->palette();
    edit.setColor(QPalette::Base, Qt::white);
    passwordEdit->setPalette(edit);
    passwordGroup->setEnabled(true);
    recipientGroup->setEnabled(false);
}

void MainWindow::applyPublicKeyMode(bool keepRecipient) {
    // The reverse of applySymmetricMode: the password is cleared and greyed. The list is read
    // again, and the current choice is kept only when keepRecipient is true.
    QPalette combo = recipientCombo->palette();
    combo.setColor(QPalette::Button, Qt::white);
    combo.setColor(QPalette::Base, Qt::white);
    recipientCombo->setPalette(combo);
    passwordEdit->clear();
    QPalette edit = passwordEdit->palette();
    edit.setColor(QPalette::Base, palette().color(QPalette::Button));
    passwordEdit->setPalette(edit);
    passwordGroup->setEnabled(false);
    recipientGroup->setEnabled(true);
    reloadRecipients(keepRecipient);
}

void MainWindow::onSymmetricChosen() {
    // Reached through the radio button's toggled signal, also when the program checks the button.
    applySymmetricMode();
    SettingsStore().write(settings::typeOfCipher, kSymmetricCipher);
}

void MainWindow::onAsymmetricChosen() {
    applyPublicKeyMode(false);
    SettingsStore().write(settings::typeOfCipher, kPublicKeyCipher);
}

void MainWindow::onCapsLockChanged() {
    const bool on = lockKeyWatcher->capsLock();
    // This caption carries no character count; the next password edit brings the count back
    // through onPasswordEdited. The key window follows through capsLockChanged.
    passwordGroup->setTitle(text(on ? texts::passwordCaps : texts::password));
    emit capsLockChanged(on);
}

// A single local JPEG is accepted and consumed, so the field never sees it. Any other drag passes
// on to QMainWindow's filter and then to the field's own handling.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (droppedPicture(drag->mimeData())) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (const std::optional<QString> path = droppedPicture(drop->mimeData())) {
            drop->acceptProposedAction();
            // While busy, the drop is still accepted but opens nothing.
            if (openButton->isEnabled()) {
                openPicture(*path);
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // These handlers cover drops on the window outside the filtered fields, under the same rules.
    if (droppedPicture(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (const std::optional<QString> path = droppedPicture(event->mimeData())) {
        event->acceptProposedAction();
        if (openButton->isEnabled()) {
            openPicture(*path);
        }
    }
}

std::optional<QString> droppedPicture(const QMimeData* data) {
    // Null data, no URLs or several URLs give nothing; for example, dragging two JPEGs yields no
    // picture.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) {
        return std::nullopt;
    }
    const QUrl url = data->urls().front();
    if (!url.isLocalFile() || !isJpegFileName(url.toLocalFile())) {
        return std::nullopt;
    }
    return url.toLocalFile();
}

}  // namespace quillmark
