/*
 * The main window: the constructor builds the controls, the menus, a one-second timer, a
 * lock-state watcher and a single-instance guard, then applies the settings before the window
 * first shows. A picture reaches openPicture from the open dialog or from a drop, which records
 * its absolute path and size, makes its folder current and starts the preview. The two radio
 * buttons switch between password mode and public-key mode and write the choice to the settings
 * store. setBusy(true) locks the commands and starts Timer1 for the finishing step. picturePath_,
 * destinationPath_, hiddenFlag_, pictureSize_ and previewFailure_ are shared by these handlers;
 * ClearAll1Click resets them.
 */
#include "windows/quillmark_window.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include "platform/lock_watcher.h"
#include "platform/program_files.h"
#include "platform/settings_store.h"
#include "platform/single_instance.h"
#include "preview/label_preview.h"
#include "widgets/application_style.h"
#include "widgets/caption_on_frame_style.h"
#include "widgets/interface_font.h"
#include "widgets/limited_text_edit.h"
#include "widgets/password_mask_style.h"
#include "windows/control_placement.h"
#include "windows/dialog_service.h"
#include "windows/first_paint.h"
#include "windows/language_table.h"
#include "windows/password_caption.h"
#include "windows/window_pipeline.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

// The time setBusy(true) lets pass, with the commands disabled, before Timer1 first times out.
constexpr int kTimerIntervalMs = 1000;
// Values written under settings::typeOfCipher; the settings code reads 2 back as password mode.
constexpr int kSymmetricCipher = 2;
constexpr int kPublicKeyCipher = 1;

}  // namespace

// Only the name is checked, without case: "PHOTO.JPG" and "a.Jpeg" pass, "a.jpe" does not.
bool isJpegFileName(const QString& path)
{
    return path.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)
        || path.endsWith(QStringLiteral(".jpeg"), Qt::CaseInsensitive);
}

// Each option left empty is replaced by a default: a null dialog service by a QtDialogService on
// this window, an empty URL opener by the desktop one, and an empty folder list by the program's
// data folders. The window flags give a title bar, a system menu, minimize and close, but no
// maximize button.
TQuillmark::TQuillmark(std::shared_ptr<DialogService> dialogs, WindowHooks hooks,
                       WindowOptions options)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                               | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                               | Qt::WindowCloseButtonHint),
      dialogs_(dialogs ? std::move(dialogs) : std::make_shared<QtDialogService>(this)),
      hooks_(std::move(hooks)),
      pipeline_(std::make_unique<WindowPipeline>()),
      maskStyle_(std::make_unique<PasswordMaskStyle>(newApplicationStyle())),
      groupStyle_(std::make_unique<CaptionOnFrameStyle>(newApplicationStyle())),
      openUrl_(options.openUrl ? std::move(options.openUrl) : desktopUrlOpener()),
      dataFolders_(options.dataFolders.isEmpty() ? programDataFolders() : std::move(options.dataFolders))
{
    setObjectName(QString::fromLatin1(window_names::main.data(), window_names::main.size()));
    setWindowTitle(QStringLiteral("Quillmark"));
    // The icon's engine (SVG) loads once the window is on screen.
    afterFirstPaint(*this, [this] { setWindowIcon(QIcon(QStringLiteral(":/icons/quillmark.svg"))); });
    setFont(interfaceFont(13));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    // The fixed client size and the SetFixedSize constraint below keep the window from being
    // resized.
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    buildControls(client);
    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Started and stopped only through setBusy.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerIntervalMs);

    KeyState1 = new TKeyState(this, options.lockStateSource ? options.lockStateSource()
                                                            : makeSystemLockStateSource());
    KeyState1->setObjectName(QStringLiteral("KeyState1"));
    VrRunOnce1 = new TVrRunOnce(this);
    VrRunOnce1->setObjectName(QStringLiteral("VrRunOnce1"));

    connectHandlers();
    setAcceptDrops(true);
    // Drags over these controls go to eventFilter first, so a dropped picture is opened rather
    // than taken in as text; Memo1 is watched through its viewport, the widget that gets its drag
    // events.
    for (QWidget* target : {static_cast<QWidget*>(Memo1->viewport()), static_cast<QWidget*>(Edit1),
                            static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3)}) {
        target->installEventFilter(this);
    }
    // The English texts and sizes come from the language table.
    languageSwitch_.attach(*this, languageFlag_);
    // Starts with the commands enabled and Timer1 stopped.
    setBusy(false);

    adjustSize();
    centreOnScreen(*this, screen());

    if (options.singleInstance) {
        VrRunOnce1->loaded(this);
    }
    // When the single-instance guard has asked for termination, the settings are not applied.
    if (!terminationRequested()) {
        // The settings are applied before the window first shows, so it never shows a state
        // they are about to change; every later activation applies them again.
        FormActivate();
    }
}

TQuillmark::~TQuillmark()
{
    // The controls must let go of the window's styles before the styles are destroyed.
    Edit1->setStyle(nullptr);
    for (QGroupBox* box : findChildren<QGroupBox*>()) {
        box->setStyle(nullptr);
    }
}

QString TQuillmark::text(const Bilingual& texts) const
{
    return texts.in(languageFlag_);
}

bool TQuillmark::terminationRequested() const
{
    return VrRunOnce1->terminationRequested();
}

bool TQuillmark::isPicturePrompt(const QString& value) const
{
    return texts::selectAPicture.matches(value);
}

// False after ClearAll1Click (empty path) and while the name is still the picture prompt.
bool TQuillmark::pictureOpened() const
{
    return !picturePath_.isEmpty() && !isPicturePrompt(picturePath_);
}

// Any status set here ends a shown preview failure, so clearPreview blanks only a status that
// showPreviewFailure set.
void TQuillmark::setStatus(const QString& value)
{
    previewFailure_.reset();
    StatusPanel0->setText(value);
}

void TQuillmark::showPreviewFailure(PreviewFailure failure)
{
    // setStatus clears previewFailure_, so the failure must be stored after it.
    setStatus(previewFailureText(failure, languageFlag_));
    previewFailure_ = failure;
}

void TQuillmark::clearPreview()
{
    LabelPreview::of(Image1)->clear();
    if (previewFailure_) {
        setStatus(QString());  // the failure was about the picture now gone
    }
}

// True means finishing: HIDE, SHOW, the open button, About and the Options menu are disabled and
// Timer1 runs; About is enabled only when an about hook exists.
void TQuillmark::setBusy(bool finishing)
{
    BitBtn1->setEnabled(!finishing);
    BitBtn2->setEnabled(!finishing);
    Button1->setEnabled(!finishing);
    About1->setEnabled(!finishing && static_cast<bool>(hooks_.about));
    Options1->menuAction()->setEnabled(!finishing);
    if (finishing) {
        Timer1->start();
    } else {
        Timer1->stop();
    }
}

void TQuillmark::Button1Click()
{
    if (isPicturePrompt(Edit2->text())) {
        Edit2->clear();
    }
    // Cancel puts the prompt back and clears the preview.
    const std::optional<QString> chosen = dialogs_->choosePicture(
        languageEntry(window_names::main, "OpenPictureDialog1", TextRole::Filter).in(languageFlag_));
    if (!chosen) {
        Edit2->setText(text(texts::selectAPicture));
        clearPreview();
        return;
    }
    openPicture(*chosen);
}

void TQuillmark::openPicture(const QString& path)
{
    const QFileInfo info(path);
    // Names without a folder (the destination) are resolved beside the chosen picture.
    QDir::setCurrent(info.absolutePath());
    picturePath_ = info.absoluteFilePath();
    Edit2->setText(info.fileName());

    QFile file(picturePath_);
    // When the file cannot be opened, pictureSize_ keeps its previous value.
    if (file.open(QIODevice::ReadOnly)) {
        pictureSize_ = file.size();
    }
    // Decoded off the GUI thread, under a busy cursor; a later picture or clearPreview drops it.
    if (previewFailure_) {
        setStatus(QString());
    }
    LabelPreview::of(Image1)->show(picturePath_);
}

void TQuillmark::Edit1Change()
{
    GroupBox2->setTitle(passwordCaption(Edit1->text().size(), KeyState1->CapsLock(), languageFlag_));
}

void TQuillmark::Memo1Change()
{
    // Counts the stored length, not the typed characters. The singular word is used when resting
    // is 1, 0 or below; 2 and more take the plural. QLocale() groups the digits by the default
    // locale.
    const qsizetype resting = kMessageLimit - Memo1->storedLength();
    GroupBox1->setTitle(text(texts::textResting) + QLocale().toString(static_cast<qlonglong>(resting))
                        + text(resting > 1 ? texts::charactersResting : texts::characterResting));
}

void TQuillmark::Edit2Change()
{
    Edit2->setCursorPosition(0);  // a long name shows its beginning
    ErasePicture1->setEnabled(!isPicturePrompt(Edit2->text()));
}

void TQuillmark::MaskedPassword1Click()
{
    // The action toggles its own check mark before this runs.
    const bool masked = MaskedPassword1->isChecked();
    Edit1->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    // Stored as 1 or 0; the settings code reads 1 as masked.
    SettingsStore().write(settings::password, masked ? 1 : 0);
}

// Mode, mask and language are kept; every text, the recipient choice, the picture and the HIDE
// state are reset.
void TQuillmark::ClearAll1Click()
{
    Edit1->clear();
    Edit3->clear();
    Memo1->clear();
    ComboBox1->setCurrentIndex(-1);
    Edit2->setText(text(texts::selectAPicture));
    clearPreview();
    GroupBox1->setTitle(fullMessageCaption(languageFlag_));
    picturePath_.clear();
    destinationPath_.clear();
    hiddenFlag_ = 0;
    pictureSize_ = 0;
}

void TQuillmark::ErasePicture1Click()
{
    // Nothing is asked for when the dialog is cancelled; a prompt with no opened picture also does
    // nothing.
    if (!dialogs_->confirm(text(texts::erasePictureQuestion)) || !pictureOpened()) {
        return;
    }
    // Deleted first: a picture that stays on the disk stays opened, and the user learns why.
    QFile picture(picturePath_);
    if (!picture.remove()) {
        dialogs_->error(text(texts::cannotErasePicture) + QStringLiteral(": ") + picture.errorString());
        return;
    }
    clearPreview();
    picturePath_.clear();
    Edit2->setText(text(texts::selectAPicture));
}

// The recipient list takes the button colour and loses its choice; the password field turns white
// and its frame is enabled, while the recipient frame is disabled.
void TQuillmark::applySymmetricMode()
{
    QPalette combo = ComboBox1->palette();
    combo.setColor(QPalette::Button, palette().color(QPalette::Button));
    combo.setColor(QPalette::Base, palette().color(QPalette::Button));
    ComboBox1->setPalette(combo);
    ComboBox1->setCurrentIndex(-1);
    QPalette edit = Edit1->palette();
    edit.setColor(QPalette::Base, Qt::white);
    Edit1->setPalette(edit);
    GroupBox2->setEnabled(true);
    GroupBox5->setEnabled(false);
}

// The opposite of applySymmetricMode: the password is cleared and greyed out, then the list is
// reloaded, keeping the current recipient only when keepRecipient is true.
void TQuillmark::applyPublicKeyMode(bool keepRecipient)
{
    QPalette combo = ComboBox1->palette();
    combo.setColor(QPalette::Button, Qt::white);
    combo.setColor(QPalette::Base, Qt::white);
    ComboBox1->setPalette(combo);
    Edit1->clear();
    QPalette edit = Edit1->palette();
    edit.setColor(QPalette::Base, palette().color(QPalette::Button));
    Edit1->setPalette(edit);
    GroupBox2->setEnabled(false);
    GroupBox5->setEnabled(true);
    reloadRecipients(keepRecipient);
}

void TQuillmark::RadioButton1Click()
{
    applySymmetricMode();
    // Written after the mode is applied, so the next activation restores it.
    SettingsStore().write(settings::typeOfCipher, kSymmetricCipher);
}

void TQuillmark::RadioButton2Click()
{
    applyPublicKeyMode(false);
    SettingsStore().write(settings::typeOfCipher, kPublicKeyCipher);
}

// The signal passes the new state on to the key window, once attachKeyWindow has connected it.
void TQuillmark::KeyState1CapsLock()
{
    const bool on = KeyState1->CapsLock();
    GroupBox2->setTitle(text(on ? texts::passwordCaps : texts::password));
    emit capsLockChanged(on);
}

bool TQuillmark::eventFilter(QObject* watched, QEvent* event)
{
    // A QDragEnterEvent is a QDragMoveEvent, so one cast serves both. Returning true keeps the
    // watched control from handling the drag itself.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (droppedPicture(drag->mimeData())) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (const std::optional<QString> path = droppedPicture(drop->mimeData())) {
            drop->acceptProposedAction();
            // A drop is accepted even while finishing, but the picture opens only when the open
            // button is enabled.
            if (Button1->isEnabled()) {
                openPicture(*path);
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Drops on the window outside the watched controls.
void TQuillmark::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedPicture(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void TQuillmark::dropEvent(QDropEvent* event)
{
    if (const std::optional<QString> path = droppedPicture(event->mimeData())) {
        event->acceptProposedAction();
        if (Button1->isEnabled()) {
            openPicture(*path);
        }
    }
}

std::optional<QString> droppedPicture(const QMimeData* data)
{
    // Exactly one URL is allowed: dropping two pictures gives nothing.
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
