#include "windows/quillmark_window.h"

#include <system_error>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "widgets/button_glyphs.h"
#include "windows/dialog_service.h"
#include "widgets/interface_font.h"
#include "preview/label_preview.h"
#include "platform/lock_watcher.h"
#include "widgets/limited_text_edit.h"
#include "widgets/password_mask_style.h"
#include "platform/settings_store.h"
#include "io/text_encoding.h"
#include "widgets/hyperlink_label.h"
#include "platform/single_instance.h"
#include "windows/window_pipeline.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

constexpr int kTimerIntervalMs = 1000;
constexpr int kTextPanelWidth = 422;
constexpr int kDrawnPanelWidth = 50;
constexpr int kSymmetricCipher = 2;
constexpr int kPublicKeyCipher = 1;
const char* const kCreditLine = "Quillmark - written by ORVELANE";

std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString fromPath(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// UTF-8 text of the window as stored (Windows-1252, CR LF); throws EUserError.
std::string stored(const QString& text)
{
    return storedFromUtf8(text.toStdString());
}

QString shown(std::string_view storedText)
{
    return QString::fromStdString(utf8FromStored(storedText));
}

template <typename Widget>
Widget* place(Widget* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

QGroupBox* groupBox(QWidget* parent, const char* name, const char* caption, int left, int top,
                    int width, int height)
{
    return place(new QGroupBox(QString::fromUtf8(caption), parent), name, left, top, width, height);
}

}  // namespace

bool isJpegFileName(const QString& path)
{
    return path.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)
        || path.endsWith(QStringLiteral(".jpeg"), Qt::CaseInsensitive);
}

TQuillmark::TQuillmark(std::shared_ptr<DialogService> dialogs, WindowHooks hooks,
                       WindowOptions options)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                               | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                               | Qt::WindowCloseButtonHint),
      dialogs_(dialogs ? std::move(dialogs) : std::make_shared<QtDialogService>(this)),
      hooks_(std::move(hooks)),
      pipeline_(std::make_unique<WindowPipeline>()),
      maskStyle_(std::make_unique<PasswordMaskStyle>())
{
    setObjectName(QStringLiteral("Quillmark"));
    setWindowTitle(QStringLiteral("Quillmark"));
    setFont(interfaceFont(13));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    buildControls(client);
    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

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
    for (QWidget* target : {static_cast<QWidget*>(Memo1->viewport()), static_cast<QWidget*>(Edit1),
                            static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3)}) {
        target->installEventFilter(this);
    }
    Memo1Change();
    GroupBox1->setTitle(messageText(MessageId::TextRestingFull, languageFlag_));
    setBusy(false);

    adjustSize();
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }

    if (options.singleInstance) {
        VrRunOnce1->loaded(this);
    }
}

TQuillmark::~TQuillmark()
{
    // The field must let go of the mask style before the style is destroyed.
    Edit1->setStyle(nullptr);
}

void TQuillmark::buildControls(QWidget* client)
{
    GroupBox6 = groupBox(client, "GroupBox6", "Type of encryption", 0, 0, 465, 41);
    RadioButton2 = place(new QRadioButton(QStringLiteral("Asymmetric (public/private keys)"), GroupBox6),
                         "RadioButton2", 8, 16, 223, 17);
    RadioButton1 = place(new QRadioButton(QStringLiteral("Symmetric (secret key)"), GroupBox6),
                         "RadioButton1", 293, 16, 162, 17);
    RadioButton2->setChecked(true);

    GroupBox5 = groupBox(client, "GroupBox5", "Public key choice", 0, 40, 465, 49);
    ComboBox1 = place(new QComboBox(GroupBox5), "ComboBox1", 8, 16, 449, 24);
    ComboBox1->setEditable(false);

    GroupBox2 = groupBox(client, "GroupBox2", "Password", 0, 88, 233, 49);
    Edit1 = place(new QLineEdit(GroupBox2), "Edit1", 8, 17, 217, 24);
    Edit1->setMaxLength(kPasswordLimit);
    Edit1->setStyle(maskStyle_.get());

    GroupBox1 = groupBox(client, "GroupBox1", "Text ~ 30 000 characters resting", 0, 136, 233, 201);
    Memo1 = place(new LimitedPlainTextEdit(kMessageLimit, GroupBox1), "Memo1", 8, 16, 217, 177);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    GroupBox3 = groupBox(client, "GroupBox3", "Picture", 232, 88, 233, 249);
    Edit2 = place(new QLineEdit(GroupBox3), "Edit2", 8, 16, 145, 24);
    Edit2->setReadOnly(true);
    Edit2->setText(text(texts::selectAPicture));
    Button1 = place(new QPushButton(QStringLiteral("Open"), GroupBox3), "Button1", 152, 16, 75, 25);
    Bevel1 = place(new QFrame(GroupBox3), "Bevel1", 8, 56, 217, 145);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Image1 = place(new QLabel(GroupBox3), "Image1", 16, 64, 201, 129);
    Image1->setToolTip(QStringLiteral("Preview"));
    Image1->setAlignment(Qt::AlignCenter);
    GroupBox4 = groupBox(GroupBox3, "GroupBox4", "Destination name", 8, 201, 217, 48);
    Edit3 = place(new QLineEdit(GroupBox4), "Edit3", 8, 16, 201, 24);

    Panel1 = place(new QFrame(client), "Panel1", 0, 336, 465, 41);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    const QFont buttonFont = interfaceFont(16, true);
    BitBtn1 = place(new QPushButton(QStringLiteral("HIDE"), Panel1), "BitBtn1", 64, 2, 89, 36);
    BitBtn1->setFont(buttonFont);
    BitBtn1->setIcon(closedPadlockGlyph());
    BitBtn2 = place(new QPushButton(QStringLiteral("SHOW"), Panel1), "BitBtn2", 304, 2, 91, 36);
    BitBtn2->setFont(buttonFont);
    BitBtn2->setIcon(openPadlockGlyph());

    VrHyperLink1 = place(new TVrHyperLink(client), "VrHyperLink1", 0, 377, 465, 20);
    VrHyperLink1->setCursor(Qt::PointingHandCursor);
    QFont enter = interfaceFont(16, true);
    enter.setUnderline(true);
    VrHyperLink1->setFontEnter(enter, colorFromBgr(8453888));
    VrHyperLink1->setFontLeave(interfaceFont(16, true), colorFromBgr(16744448));
    VrHyperLink1->setColorLeave(palette().color(QPalette::Button));
    VrHyperLink1->setCaption(QString::fromLatin1(kCreditLine));

    StatusBar1 = place(new QStatusBar(client), "StatusBar1", 0, 397, 465, 19);
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setFixedWidth(kTextPanelWidth);
    StatusBar1->addWidget(StatusPanel0);
    StatusPanel1 = new QWidget(StatusBar1);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setFixedWidth(kDrawnPanelWidth);
    StatusBar1->addWidget(StatusPanel1);

    BitBtn3 = place(new QToolButton(client), "BitBtn3", 426, 402, 17, 12);
    BitBtn3->setToolTip(QString::fromUtf8("Français"));
    BitBtn3->setIcon(frenchFlagGlyph());
    BitBtn4 = place(new QToolButton(client), "BitBtn4", 446, 402, 17, 12);
    BitBtn4->setToolTip(QStringLiteral("English"));
    BitBtn4->setIcon(englishFlagGlyph());
    for (QToolButton* flag : {BitBtn3, BitBtn4}) {
        flag->setIconSize(QSize(17, 12));
        flag->setAutoRaise(true);
        flag->raise();
    }
}

void TQuillmark::buildMenus()
{
    Options1 = menuBar()->addMenu(QStringLiteral("Options"));
    Options1->setObjectName(QStringLiteral("Options1"));
    MaskedPassword1 = Options1->addAction(QStringLiteral("Masked password"));
    MaskedPassword1->setObjectName(QStringLiteral("MaskedPassword1"));
    MaskedPassword1->setCheckable(true);
    ErasePicture1 = Options1->addAction(QStringLiteral("Erase picture"));
    ErasePicture1->setObjectName(QStringLiteral("ErasePicture1"));
    ErasePicture1->setEnabled(false);
    ClearAll1 = Options1->addAction(QStringLiteral("Clear all"));
    ClearAll1->setObjectName(QStringLiteral("ClearAll1"));

    Tools1 = menuBar()->addMenu(QStringLiteral("Tools"));
    Tools1->setObjectName(QStringLiteral("Tools1"));
    CreateKey1 = Tools1->addAction(QStringLiteral("Create key"));
    CreateKey1->setObjectName(QStringLiteral("CreateKey1"));
    ExportKey1 = Tools1->addAction(QStringLiteral("Export key"));
    ExportKey1->setObjectName(QStringLiteral("ExportKey1"));
    Keys1 = Tools1->addAction(QStringLiteral("Keys"));
    Keys1->setObjectName(QStringLiteral("Keys1"));

    N1 = menuBar()->addMenu(QStringLiteral("?"));
    N1->setObjectName(QStringLiteral("N1"));
    Help1 = N1->addAction(QStringLiteral("Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    About1 = N1->addAction(QStringLiteral("About"));
    About1->setObjectName(QStringLiteral("About1"));
    Website1 = N1->addAction(QStringLiteral("Website"));
    Website1->setObjectName(QStringLiteral("Website1"));
}

void TQuillmark::connectHandlers()
{
    connect(Button1, &QPushButton::clicked, this, &TQuillmark::Button1Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TQuillmark::Edit1Change);
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TQuillmark::Memo1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TQuillmark::Edit2Change);
    connect(MaskedPassword1, &QAction::triggered, this, &TQuillmark::MaskedPassword1Click);
    connect(ClearAll1, &QAction::triggered, this, &TQuillmark::ClearAll1Click);
    connect(ErasePicture1, &QAction::triggered, this, &TQuillmark::ErasePicture1Click);
    // Selecting a button that was not selected runs its handler, also when the program does it.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton2Click(); });
    connect(KeyState1, &TKeyState::OnCapsLock, this, &TQuillmark::KeyState1CapsLock);
    connect(BitBtn1, &QPushButton::clicked, this, &TQuillmark::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TQuillmark::BitBtn2Click);
    connect(Timer1, &QTimer::timeout, this, &TQuillmark::Timer1Timer);

    const auto hook = [this](QAction* action, const std::function<void()>& call) {
        action->setEnabled(static_cast<bool>(call));
        connect(action, &QAction::triggered, this, [call] { if (call) call(); });
    };
    hook(CreateKey1, hooks_.createKey);
    hook(ExportKey1, hooks_.exportKey);
    hook(Keys1, hooks_.keys);
    hook(Help1, hooks_.help);
    hook(About1, hooks_.about);
    hook(Website1, hooks_.website);
    VrHyperLink1->setEnabled(static_cast<bool>(hooks_.website));
    connect(VrHyperLink1, &TVrHyperLink::OnClick, this, [this] { if (hooks_.website) hooks_.website(); });
    BitBtn3->setEnabled(static_cast<bool>(hooks_.french));
    connect(BitBtn3, &QToolButton::clicked, this, [this] { if (hooks_.french) hooks_.french(); });
    BitBtn4->setEnabled(static_cast<bool>(hooks_.english));
    connect(BitBtn4, &QToolButton::clicked, this, [this] { if (hooks_.english) hooks_.english(); });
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
    return value == QString::fromUtf8(texts::selectAPicture.english)
        || value == QString::fromUtf8(texts::selectAPicture.french);
}

bool TQuillmark::pictureOpened() const
{
    return !picturePath_.isEmpty() && !isPicturePrompt(picturePath_);
}

void TQuillmark::setStatus(const QString& value)
{
    StatusPanel0->setText(value);
}

void TQuillmark::clearPreview()
{
    LabelPreview::of(Image1)->clear();
}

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
    const std::optional<QString> chosen = dialogs_->choosePicture(text(texts::pictureFilter));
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
    if (file.open(QIODevice::ReadOnly)) {
        pictureSize_ = file.size();
    }
    // Decoded off the GUI thread, under a busy cursor; a later picture or clearPreview drops it.
    LabelPreview::of(Image1)->show(picturePath_);
}

void TQuillmark::Edit1Change()
{
    const qsizetype count = Edit1->text().size();
    const bool caps = KeyState1->CapsLock();
    if (count == 0) {
        GroupBox2->setTitle(text(caps ? texts::passwordCaps : texts::password));
        return;
    }
    GroupBox2->setTitle(text(caps ? texts::passwordCapsCount : texts::passwordCount)
                        + QString::number(count)
                        + QString::fromLatin1(count < 2 ? texts::passwordLimitOne
                                                        : texts::passwordLimitMany));
}

void TQuillmark::Memo1Change()
{
    const qsizetype resting = kMessageLimit - Memo1->storedLength();
    GroupBox1->setTitle(text(texts::textResting) + QLocale().toString(static_cast<qlonglong>(resting))
                        + text(resting > 1 ? texts::charactersResting : texts::characterResting));
}

void TQuillmark::Edit2Change()
{
    ErasePicture1->setEnabled(!isPicturePrompt(Edit2->text()));
}

void TQuillmark::MaskedPassword1Click()
{
    // The action toggles its own check mark before this runs.
    const bool masked = MaskedPassword1->isChecked();
    Edit1->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    SettingsStore().write(settings::password, masked ? 1 : 0);
}

void TQuillmark::ClearAll1Click()
{
    Edit1->clear();
    Edit3->clear();
    Memo1->clear();
    ComboBox1->setCurrentIndex(-1);
    Edit2->setText(text(texts::selectAPicture));
    clearPreview();
    GroupBox1->setTitle(messageText(MessageId::TextRestingFull, languageFlag_));
    picturePath_.clear();
    destinationPath_.clear();
    hiddenFlag_ = 0;
    pictureSize_ = 0;
}

void TQuillmark::ErasePicture1Click()
{
    if (!dialogs_->confirm(text(texts::erasePictureQuestion)) || !pictureOpened()) {
        return;
    }
    clearPreview();
    QFile::remove(picturePath_);
    picturePath_.clear();
    Edit2->setText(text(texts::selectAPicture));
}

void TQuillmark::RadioButton1Click()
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
    SettingsStore().write(settings::typeOfCipher, kSymmetricCipher);
}

void TQuillmark::RadioButton2Click()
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
    SettingsStore().write(settings::typeOfCipher, kPublicKeyCipher);

    ComboBox1->clear();
    if (!hooks_.loadPublicKeyStore) {
        return;
    }
    QStringList lines;
    try {
        lines = hooks_.loadPublicKeyStore();
    } catch (...) {
        return;  // a missing or unreadable store leaves the list empty
    }
    // Records of three lines: name, e-mail, public key.
    for (qsizetype k = 0; 3 * k < lines.size(); ++k) {
        if (!lines[3 * k].isEmpty()) {
            const QString mail = 3 * k + 1 < lines.size() ? lines[3 * k + 1] : QString();
            ComboBox1->addItem(lines[3 * k] + QStringLiteral(" - ") + mail);
        }
    }
    ComboBox1->setCurrentIndex(-1);
}

void TQuillmark::KeyState1CapsLock()
{
    const bool on = KeyState1->CapsLock();
    GroupBox2->setTitle(text(on ? texts::passwordCaps : texts::password));
    emit capsLockChanged(on);
}

void TQuillmark::failOperation(const QString& error, const QString& typedMessage)
{
    Memo1->setPlainText(typedMessage);
    hiddenFlag_ = 0;
    setStatus(QString());
    dialogs_->error(error);
}

void TQuillmark::BitBtn1Click()
{
    const QString typed = Memo1->toPlainText();
    const bool symmetric = RadioButton1->isChecked();

    HideRequest request;
    request.picture = pictureOpened() ? toPath(picturePath_) : std::filesystem::path();
    request.destinationName = QFile::encodeName(Edit3->text()).toStdString();
    request.mode = symmetric ? EncryptionMode::Symmetric : EncryptionMode::Asymmetric;
    request.recipientChosen = ComboBox1->currentIndex() >= 0;
    request.alreadyHidden = hiddenFlag_ == 1;

    // The checks run first, in their order, on the texts' lengths; a character that cannot be
    // stored is reported once they pass.
    std::optional<EUserError> unstorable;
    try {
        request.message = stored(typed);
        request.password = symmetric ? stored(Edit1->text()) : std::string();
    } catch (const EUserError& error) {
        unstorable = error;
        request.message.assign(static_cast<std::size_t>(storedLength(typed)), '?');
        request.password.assign(static_cast<std::size_t>(Edit1->text().size()), '?');
    }
    if (const std::optional<MessageId> failed = checkHide(request)) {
        dialogs_->error(messageText(*failed, languageFlag_));
        return;
    }
    if (unstorable) {
        dialogs_->error(QString::fromStdString(unstorable->text(languageFlag_)));
        return;
    }
    if (!symmetric) {
        dialogs_->error(text(texts::publicKeyModeMissing));
        return;
    }

    hiddenFlag_ = 1;
    setStatus(messageText(MessageId::Coding, languageFlag_));
    try {
        const HideResult result = pipeline_->hide(request);
        // Kept absolute, so the report names the file wherever the current folder goes later.
        destinationPath_ = Edit3->text().isEmpty()
            ? QString()
            : QFileInfo(fromPath(result.writtenFile)).absoluteFilePath();
        Memo1->setPlainText(QString::fromStdString(result.comment));
        setStatus(messageText(MessageId::CodingDone, languageFlag_));
        setBusy(true);
    } catch (const EUserError& error) {
        failOperation(QString::fromStdString(error.text(languageFlag_)), typed);
    } catch (const std::exception& error) {
        failOperation(text(texts::cannotWritePicture) + QStringLiteral(": ")
                          + QString::fromLocal8Bit(error.what()),
                      typed);
    }
}

void TQuillmark::BitBtn2Click()
{
    const QString typed = Memo1->toPlainText();
    if (!pictureOpened()) {
        dialogs_->error(messageText(MessageId::NoImageOpened, languageFlag_));
        return;
    }
    if (!RadioButton1->isChecked()) {
        dialogs_->error(text(texts::publicKeyModeMissing));
        return;
    }
    ShowRequest request;
    request.picture = toPath(picturePath_);
    try {
        request.password = stored(Edit1->text());
    } catch (const EUserError& error) {
        dialogs_->error(QString::fromStdString(error.text(languageFlag_)));
        return;
    }

    setStatus(messageText(MessageId::Decoding, languageFlag_));
    try {
        const ShowResult result = pipeline_->show(request);
        if (result.status != ShowStatus::Shown) {
            failOperation(messageText(messageFor(result.status), languageFlag_), typed);
            return;
        }
        Memo1->setPlainText(shown(result.message));
        setStatus(messageText(MessageId::DecodingDone, languageFlag_));
        setBusy(true);
    } catch (const EUserError& error) {
        failOperation(QString::fromStdString(error.text(languageFlag_)), typed);
    } catch (const std::exception& error) {
        failOperation(text(texts::cannotReadPicture) + QStringLiteral(": ")
                          + QString::fromLocal8Bit(error.what()),
                      typed);
    }
}

void TQuillmark::Timer1Timer()
{
    if (hiddenFlag_ == 1) {
        const QString written = Edit3->text().isEmpty() ? picturePath_ : destinationPath_;
        qint64 newSize = 0;
        QFile file(written);
        if (file.open(QIODevice::ReadOnly)) {
            newSize = file.size();
        }
        const std::string report = hideReport(
            written.toStdString(), static_cast<std::uint64_t>(pictureSize_),
            static_cast<std::uint64_t>(newSize), languageFlag_,
            QLocale().groupSeparator().toStdString());
        ClearAll1Click();
        dialogs_->information(QString::fromStdString(report));
    }
    setBusy(false);
}

bool TQuillmark::eventFilter(QObject* watched, QEvent* event)
{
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
            if (Button1->isEnabled()) {
                openPicture(*path);
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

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
