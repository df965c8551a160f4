#include "windows/key_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "keys/key_pair.h"
#include "platform/file_copy.h"
#include "platform/settings_store.h"
#include "texts/messages.h"
#include "widgets/application_style.h"
#include "widgets/caption_on_frame_style.h"
#include "widgets/interface_font.h"
#include "widgets/password_mask_style.h"
#include "windows/control_placement.h"
#include "windows/dialog_service.h"
#include "windows/file_dialogs.h"
#include "windows/language_switch.h"
#include "windows/language_table.h"
#include "windows/text_conversion.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

constexpr Qt::WindowFlags kToolWindow = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                      | Qt::WindowCloseButtonHint;
constexpr Qt::WindowFlags kPromptWindow = Qt::Dialog | Qt::FramelessWindowHint;

}  // namespace

TQuillmark2::TQuillmark2(KeyFiles files, std::shared_ptr<DialogService> dialogs,
                         std::shared_ptr<FileDialogs> fileDialogs, std::function<bool()> capsLock,
                         QWidget* parent)
    : QDialog(parent, kToolWindow),
      files_(std::move(files)),
      dialogs_(dialogs ? std::move(dialogs) : std::make_shared<QtDialogService>(this)),
      fileDialogs_(fileDialogs ? std::move(fileDialogs) : std::make_shared<QtFileDialogs>(this)),
      capsLock_(capsLock ? std::move(capsLock) : [] { return false; }),
      maskStyle_(std::make_unique<PasswordMaskStyle>(newApplicationStyle())),
      groupStyle_(std::make_unique<CaptionOnFrameStyle>(newApplicationStyle())),
      language_(kEnglish)
{
    setObjectName(QStringLiteral("Quillmark2"));
    setWindowTitle(QStringLiteral("Keys"));
    setFont(interfaceFont(13));

    buildListPanel();
    buildCreationPanel();
    buildPromptPanel();
    // The English texts, as every window takes them from the language table.
    applyLanguage(*this, kEnglish);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QFrame* shown : {Panel1, Panel2, Panel3}) {
        layout->addWidget(shown, 0, Qt::AlignLeft | Qt::AlignTop);
    }

    VrCopyFile1 = new TVrCopyFile(this);
    VrCopyFile1->setObjectName(QStringLiteral("VrCopyFile1"));
    VrCopyFile1->CopyDateTime = true;

    connect(Button1, &QPushButton::clicked, this, &TQuillmark2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TQuillmark2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TQuillmark2::Button3Click);
    connect(Edit3, &QLineEdit::textChanged, this, &TQuillmark2::Edit3Change);
    connect(CheckBox1, &QCheckBox::toggled, this, &TQuillmark2::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::toggled, this, &TQuillmark2::CheckBox2Click);
    connect(Button4, &QPushButton::clicked, this, &TQuillmark2::ConfirmPassword);
    connect(Button5, &QPushButton::clicked, this, &QDialog::reject);

    // The list is read when it is shown (Keys1Click) and whenever the window becomes active.
    showPanel(Panel::List);
}

TQuillmark2::~TQuillmark2()
{
    // The controls must let go of their styles before the styles are destroyed.
    for (QWidget* styled : std::initializer_list<QWidget*>{Edit3, Edit4, GroupBox1, GroupBox2, GroupBox3}) {
        styled->setStyle(nullptr);
    }
}

QString TQuillmark2::text(const Bilingual& texts) const
{
    return texts.in(language_);
}

QString TQuillmark2::dialogFilter(const char* dialog) const
{
    return languageEntry(window_names::keys, dialog, TextRole::Filter).in(language_);
}

void TQuillmark2::setLanguage(int language)
{
    applyLanguage(*this, language);
}

void TQuillmark2::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The texts the window composes itself.
        language_ = windowLanguage(*this);
        setListHeader();
        Edit3Change();
        Label2->setText(passwordPromptCaption(capsLock_(), language_));
        if (panel_ == Panel::List && isVisible()) {
            setWindowTitle(text(texts::keyListCaption));
        } else if (panel_ == Panel::Creation && isVisible()) {
            setWindowTitle(text(texts::keyCreationCaption));
        }
    }
    QDialog::changeEvent(event);
}

void TQuillmark2::showPanel(Panel shown)
{
    panel_ = shown;
    Panel1->setVisible(shown == Panel::List);
    Panel2->setVisible(shown == Panel::Creation);
    Panel3->setVisible(shown == Panel::Prompt);
    // Enter in any field of a panel presses its default button.
    Button3->setDefault(shown == Panel::Creation);
    Button4->setDefault(shown == Panel::Prompt);
    adjustSize();
}

void TQuillmark2::centreOnScreen()
{
    quillmark::centreOnScreen(*this, parentWidget() != nullptr ? parentWidget()->screen() : screen());
}

void TQuillmark2::openAsToolWindow(Panel shown, const Bilingual& caption)
{
    if (isModal() && isVisible()) {
        return;  // the prompt is being answered
    }
    if (windowFlags().testFlag(Qt::FramelessWindowHint)) {  // last shown as the prompt
        hide();
        setWindowFlags(kToolWindow);
    }
    setWindowModality(Qt::NonModal);
    setWindowTitle(text(caption));
    showPanel(shown);
    show();
    centreOnScreen();  // again, now that the frame is known
    raise();
    activateWindow();
}

void TQuillmark2::Keys1Click()
{
    loadList(true);
    openAsToolWindow(Panel::List, texts::keyListCaption);
}

void TQuillmark2::CreateKey1Click()
{
    loadCreationSettings();
    openAsToolWindow(Panel::Creation, texts::keyCreationCaption);
    Edit1->setFocus();
}

void TQuillmark2::showEvent(QShowEvent* event)
{
    centreOnScreen();
    QDialog::showEvent(event);
}

bool TQuillmark2::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return handled;
}

void TQuillmark2::FormActivate()
{
    // The store may have changed meanwhile (a key imported by a second start).
    if (panel_ == Panel::List) {
        loadList(false);
    }
}

void TQuillmark2::capsLockChanged(bool on)
{
    GroupBox3->setTitle(text(on ? texts::passwordCaps : texts::password));
    Label2->setText(passwordPromptCaption(on, language_));
}

void TQuillmark2::done(int result)
{
    if (panel_ == Panel::Prompt) {
        Edit4->clear();
    }
    QDialog::done(result);
}

std::optional<SecretText> TQuillmark2::askPassPhrase()
{
    passPhrase_.reset();
    PrivateKeyMissing = 0;
    hide();
    setWindowFlags(kPromptWindow);
    showPanel(Panel::Prompt);
    Edit4->clear();
    loadPromptSettings();
    Edit4->setFocus();
    exec();
    std::optional<SecretText> passPhrase = std::move(passPhrase_);
    passPhrase_.reset();
    return passPhrase;
}

void TQuillmark2::loadPromptSettings()
{
    SettingsStore store;
    if (const std::optional<int> masked = store.read(settings::password3)) {
        CheckBox2->setChecked(*masked == 1);
    } else {
        store.write(settings::password3, settings::password3.defaultValue);
    }
    Edit4->setEchoMode(CheckBox2->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
}

void TQuillmark2::CheckBox2Click()
{
    const bool masked = CheckBox2->isChecked();
    Edit4->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    SettingsStore().write(settings::password3, masked ? 1 : 0);
}

void TQuillmark2::ConfirmPassword()
{
    if (panel_ != Panel::Prompt) {
        return;
    }
    PrivateKeyMissing = 0;
    std::string password;
    try {
        password = storedText(Edit4->text());
    } catch (const EUserError&) {
        // No key pair was made with such a password; the prompt stays for another try. The
        // message names no character of the password.
        dialogs_->error(messageText(MessageId::PasswordUnrepresentableCharacter, language_));
        return;
    }
    try {
        passPhrase_ = quillmark::confirmPassword(password, files_);
        wipeSecret(password);
        accept();
    } catch (const std::exception& error) {
        wipeSecret(password);
        PrivateKeyMissing = 1;
        showError(error, text(texts::privateKeyUnreadable));
        reject();
    }
}

void TQuillmark2::showError(const std::exception& error, const QString& context)
{
    dialogs_->error(errorText(error, context, language_));
}

}  // namespace quillmark
