#include "windows/key_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "keys/key_pair.h"
#include "platform/file_copier.h"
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
#include "windows/ui_key_window.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

constexpr Qt::WindowFlags kToolWindow =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
constexpr Qt::WindowFlags kPromptWindow = Qt::Dialog | Qt::FramelessWindowHint;

}  // namespace

KeyWindow::KeyWindow(KeyFiles files, std::shared_ptr<DialogService> dialogs,
                     std::shared_ptr<FileDialogs> fileDialogs, std::function<bool()> capsLock,
                     QWidget* parent)
    : QDialog(parent, kToolWindow),
      form_(std::make_unique<Ui::KeyWindowForm>()),
      files_(std::move(files)),
      dialogs_(std::move(dialogs)),
      fileDialogs_(std::move(fileDialogs)),
      capsLock_(capsLock ? std::move(capsLock) : [] { return false; }),
      maskStyle_(std::make_unique<PasswordMaskStyle>(newApplicationStyle())),
      groupStyle_(std::make_unique<CaptionOnFrameStyle>(newApplicationStyle())),
      language_(Language::English) {
    // Dialogs go over the key window while it shows, else over the window it belongs to.
    if (!dialogs_) dialogs_ = std::make_shared<QtDialogService>(this);
    if (!fileDialogs_) fileDialogs_ = std::make_shared<QtFileDialogs>(this);
    setObjectName(QString::fromLatin1(window_names::keys.data(), window_names::keys.size()));
    setFont(interfaceFont(13));
    setUpForm();
    // The English texts, as every window takes them from the language table.
    applyLanguage(*this, Language::English);

    fileCopier = new FileCopier(this);
    fileCopier->setObjectName(QStringLiteral("fileCopier"));
    fileCopier->copyDateTime = true;

    connect(addButton, &QPushButton::clicked, this, &KeyWindow::onAddClicked);
    connect(deleteButton, &QPushButton::clicked, this, &KeyWindow::onDeleteClicked);
    connect(createButton, &QPushButton::clicked, this, &KeyWindow::onCreateClicked);
    connect(passwordEdit, &QLineEdit::textChanged, this, &KeyWindow::onPasswordEdited);
    connect(hidePasswordCheck, &QCheckBox::toggled, this, &KeyWindow::onHidePasswordToggled);
    connect(promptHidePasswordCheck, &QCheckBox::toggled, this,
            &KeyWindow::onPromptHidePasswordToggled);
    connect(okButton, &QPushButton::clicked, this, &KeyWindow::confirmPassword);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The list is read when it is shown (showKeyList) and whenever the window becomes active.
    showPanel(Panel::List);
}

KeyWindow::~KeyWindow() {
    // The controls must let go of their styles before the styles are destroyed.
    for (QWidget* styled :
         std::initializer_list<QWidget*>{passwordEdit, confirmPasswordEdit, promptEdit, nameGroup,
                                         emailGroup, passwordGroup, confirmPasswordGroup}) {
        styled->setStyle(nullptr);
    }
}

QString KeyWindow::text(const BilingualText& texts) const { return qtText(texts, language_); }

QString KeyWindow::dialogFilter(const char* dialog) const {
    return languageEntry(window_names::keys, dialog, TextRole::Filter).in(language_);
}

void KeyWindow::setLanguage(Language language) { applyLanguage(*this, language); }

void KeyWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The texts the window composes itself.
        language_ = windowLanguage(*this);
        setListHeader();
        onPasswordEdited();
        promptLabel->setText(passwordPromptCaption(capsLock_(), language_));
        if (panel_ == Panel::List && isVisible()) {
            setWindowTitle(text(texts::keyListCaption));
        } else if (panel_ == Panel::Creation && isVisible()) {
            setWindowTitle(text(texts::keyCreationCaption));
        }
    }
    QDialog::changeEvent(event);
}

void KeyWindow::showPanel(Panel shown) {
    panel_ = shown;
    listPanel->setVisible(shown == Panel::List);
    creationPanel->setVisible(shown == Panel::Creation);
    promptPanel->setVisible(shown == Panel::Prompt);
    // Enter in any field of a panel presses its default button.
    createButton->setDefault(shown == Panel::Creation);
    okButton->setDefault(shown == Panel::Prompt);
    // The layout sets the smallest size, the panel's form; the window opens at the size the panel
    // asks for, and a size the user gave it stays until another panel is shown.
    if (sizedFor_ != shown) {
        sizedFor_ = shown;
        adjustSize();
    }
}

void KeyWindow::centreOnScreen() {
    quillmark::centreOnScreen(*this,
                              parentWidget() != nullptr ? parentWidget()->screen() : screen());
}

void KeyWindow::openAsToolWindow(Panel shown, const BilingualText& caption) {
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

void KeyWindow::showKeyList() {
    loadList(true);
    openAsToolWindow(Panel::List, texts::keyListCaption);
}

void KeyWindow::showKeyCreation() {
    loadCreationSettings();
    openAsToolWindow(Panel::Creation, texts::keyCreationCaption);
    nameEdit->setFocus();
}

void KeyWindow::showEvent(QShowEvent* event) {
    centreOnScreen();
    QDialog::showEvent(event);
}

bool KeyWindow::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate) {
        onActivated();
    }
    return handled;
}

void KeyWindow::onActivated() {
    // The store may have changed meanwhile (a key imported by a second start).
    if (panel_ == Panel::List) {
        loadList(false);
    }
}

void KeyWindow::onCapsLockChanged(bool on) {
    passwordGroup->setTitle(text(on ? texts::passwordCaps : texts::password));
    promptLabel->setText(passwordPromptCaption(on, language_));
}

void KeyWindow::done(int result) {
    if (panel_ == Panel::Prompt) {
        promptEdit->clear();
    }
    QDialog::done(result);
}

std::optional<SecretText> KeyWindow::askPassPhrase() {
    passPhrase_.reset();
    privateKeyMissing = 0;
    hide();
    setWindowFlags(kPromptWindow);
    showPanel(Panel::Prompt);
    promptEdit->clear();
    loadPromptSettings();
    promptEdit->setFocus();
    exec();
    std::optional<SecretText> passPhrase = std::move(passPhrase_);
    passPhrase_.reset();
    return passPhrase;
}

void KeyWindow::loadPromptSettings() {
    SettingsStore store;
    if (const std::optional<int> masked = store.read(settings::password3)) {
        promptHidePasswordCheck->setChecked(*masked == 1);
    } else {
        store.write(settings::password3, settings::password3.defaultValue);
    }
    promptEdit->setEchoMode(promptHidePasswordCheck->isChecked() ? QLineEdit::Password
                                                                 : QLineEdit::Normal);
}

void KeyWindow::onPromptHidePasswordToggled() {
    const bool masked = promptHidePasswordCheck->isChecked();
    promptEdit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    SettingsStore().write(settings::password3, masked ? 1 : 0);
}

void KeyWindow::confirmPassword() {
    if (panel_ != Panel::Prompt) {
        return;
    }
    privateKeyMissing = 0;
    std::string password;
    try {
        password = storedText(promptEdit->text());
    } catch (const UserError&) {
        // No key pair was made with such a password; the prompt stays for another try. The
        // message names no character of the password.
        dialogs_->error(text(texts::passwordUnrepresentableCharacter));
        return;
    }
    try {
        passPhrase_ = quillmark::confirmPassword(password, files_);
        wipeSecret(password);
        accept();
    } catch (const std::exception& error) {
        wipeSecret(password);
        privateKeyMissing = 1;
        showError(error, text(texts::privateKeyUnreadable));
        reject();
    }
}

void KeyWindow::showError(const std::exception& error, const QString& context) {
    dialogs_->error(errorText(error, context, language_));
}

}  // namespace quillmark
