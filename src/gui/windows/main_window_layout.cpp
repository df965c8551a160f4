// The main window's form (main_window.ui), what a form cannot say (fonts, glyphs, the status
// bar's panels) and the connections. Texts that the language switch sets come from the language
// table when the window is built (see the constructor).
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>

#include "platform/lock_key_watcher.h"
#include "preview/label_preview.h"
#include "widgets/button_glyphs.h"
#include "widgets/caption_on_frame_style.h"
#include "widgets/flag_button.h"
#include "widgets/hyperlink_label.h"
#include "widgets/interface_font.h"
#include "widgets/limited_text_edit.h"
#include "widgets/password_mask_style.h"
#include "windows/main_window.h"
#include "windows/project_info.h"
#include "windows/ui_main_window.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

// Each flag button is this size plus kFlagMargin on every side, which gives 23 by 18 pixels.
constexpr QSize kFlagSize(17, 12);
// Room around a flag for the frame that shows the keyboard focus.
constexpr int kFlagMargin = 3;
// Least width of the status bar's flag panel; the panel grows to the flags' layout hint when that
// is wider.
constexpr int kDrawnPanelWidth = 50;

// Makes a fixed-size flag button under parent; the caller adds it to a layout.
FlagButton* flagButton(QWidget* parent, const char* name, const QString& hint, const QIcon& flag) {
    auto* button = new FlagButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setIcon(flag);
    button->setIconSize(kFlagSize);
    button->setFixedSize(kFlagSize + QSize(2 * kFlagMargin, 2 * kFlagMargin));
    return button;
}

}  // namespace

// Creates the form's widgets and copies their pointers into the public members that every other
// method uses. The constructor calls it before connectHandlers and before any control is read.
void MainWindow::buildForm() {
    form_->setupUi(this);
    encryptionGroup = form_->encryptionGroup;
    asymmetricRadio = form_->asymmetricRadio;
    symmetricRadio = form_->symmetricRadio;
    recipientGroup = form_->recipientGroup;
    recipientCombo = form_->recipientCombo;
    passwordGroup = form_->passwordGroup;
    passwordEdit = form_->passwordEdit;
    messageGroup = form_->messageGroup;
    messageEdit = form_->messageEdit;
    pictureGroup = form_->pictureGroup;
    pictureNameEdit = form_->pictureNameEdit;
    openButton = form_->openButton;
    previewFrame = form_->previewFrame;
    previewLabel = form_->previewLabel;
    destinationGroup = form_->destinationGroup;
    destinationEdit = form_->destinationEdit;
    buttonPanel = form_->buttonPanel;
    hideButton = form_->hideButton;
    showButton = form_->showButton;
    websiteLink = form_->websiteLink;
    statusLine = form_->statusLine;
    optionsMenu = form_->optionsMenu;
    maskPasswordAction = form_->maskPasswordAction;
    erasePictureAction = form_->erasePictureAction;
    clearAllAction = form_->clearAllAction;
    toolsMenu = form_->toolsMenu;
    createKeyAction = form_->createKeyAction;
    exportKeyAction = form_->exportKeyAction;
    keysAction = form_->keysAction;
    helpMenu = form_->helpMenu;
    helpAction = form_->helpAction;
    aboutAction = form_->aboutAction;
    websiteAction = form_->websiteAction;

    // findChildren also finds nested group boxes, so each one draws its caption through
    // groupStyle_; the destructor detaches them again.
    for (QGroupBox* box : findChildren<QGroupBox*>()) {
        box->setStyle(groupStyle_.get());
    }
    recipientCombo->view()->setObjectName(
        QStringLiteral("recipientList"));  // named for screen readers
    // These limits are the class constants; onMessageEdited counts the remaining characters from
    // the same kMessageLimit.
    passwordEdit->setMaxLength(kPasswordLimit);
    passwordEdit->setStyle(maskStyle_.get());
    messageEdit->setMaxLength(kMessageLimit);
    // Starts on the prompt, so pictureOpened and isPicturePrompt see no picture.
    pictureNameEdit->setText(text(texts::selectAPicture));

    const QFont buttonFont = interfaceFont(16, true);
    hideButton->setFont(buttonFont);
    hideButton->setIcon(closedPadlockGlyph());
    showButton->setFont(buttonFont);
    showButton->setIcon(openPadlockGlyph());

    // The hover and normal fonts differ only by the underline; colorFromBgr takes each colour as a
    // BGR value.
    QFont enter = interfaceFont(16, true);
    enter.setUnderline(true);
    websiteLink->setHoverFont(enter, colorFromBgr(8453888));
    websiteLink->setNormalFont(interfaceFont(16, true), colorFromBgr(16744448));
    websiteLink->setNormalBackground(palette().color(QPalette::Button));
    websiteLink->setText(QString::fromUtf8(project::kCreditLine));

    // The status bar: the text panel takes the width, the drawn panel on the right holds the
    // two flags.
    statusText = new QLabel(statusLine);
    statusText->setObjectName(QStringLiteral("statusText"));
    statusText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    statusText->setMinimumWidth(1);  // a long text is cut, never widens the window
    // Stretch factor 1 gives the text label all the width that the permanent flag panel leaves.
    statusLine->addWidget(statusText, 1);
    statusSidePanel = new QWidget(statusLine);
    statusSidePanel->setObjectName(QStringLiteral("statusSidePanel"));
    auto* flags = new QHBoxLayout(statusSidePanel);
    flags->setContentsMargins(0, 0, 0, 0);
    flags->setSpacing(0);
    frenchFlagButton = flagButton(statusSidePanel, "frenchFlagButton",
                                  QString::fromUtf8("Français"), frenchFlagGlyph());
    englishFlagButton = flagButton(statusSidePanel, "englishFlagButton", QStringLiteral("English"),
                                   englishFlagGlyph());
    // The stretch pushes both flags to the right edge of the panel.
    flags->addStretch();
    flags->addWidget(frenchFlagButton);
    flags->addWidget(englishFlagButton);
    // The panel is at least kDrawnPanelWidth wide, and wider when the flags need more room.
    statusSidePanel->setFixedWidth(qMax(kDrawnPanelWidth, flags->sizeHint().width()));
    statusLine->addPermanentWidget(statusSidePanel);
    // Keyboard focus goes from the website link to the French flag and then to the English one.
    setTabOrder(websiteLink, frenchFlagButton);
    setTabOrder(frenchFlagButton, englishFlagButton);
}

// Needs buildForm, finishTimer and lockKeyWatcher in place; the constructor calls it after all
// three.
void MainWindow::connectHandlers() {
    connect(openButton, &QPushButton::clicked, this, &MainWindow::onOpenClicked);
    connect(passwordEdit, &QLineEdit::textChanged, this, &MainWindow::onPasswordEdited);
    connect(messageEdit, &QPlainTextEdit::textChanged, this, &MainWindow::onMessageEdited);
    connect(pictureNameEdit, &QLineEdit::textChanged, this, &MainWindow::onPictureNameChanged);
    connect(maskPasswordAction, &QAction::triggered, this, &MainWindow::onMaskPasswordToggled);
    connect(clearAllAction, &QAction::triggered, this, &MainWindow::clearAll);
    connect(erasePictureAction, &QAction::triggered, this, &MainWindow::onErasePictureTriggered);
    // Selecting a button that was not selected runs its handler, also when the program does it.
    connect(symmetricRadio, &QRadioButton::toggled, this, [this](bool on) {
        // Reacting only to "on" ignores the other button's toggle-off, so each mode change runs
        // exactly one handler.
        if (on) onSymmetricChosen();
    });
    connect(asymmetricRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on) onAsymmetricChosen();
    });
    connect(lockKeyWatcher, &LockKeyWatcher::capsLockChanged, this, &MainWindow::onCapsLockChanged);
    connect(hideButton, &QPushButton::clicked, this, &MainWindow::onHideClicked);
    connect(showButton, &QPushButton::clicked, this, &MainWindow::onShowClicked);
    connect(finishTimer, &QTimer::timeout, this, &MainWindow::onFinishTimeout);
    connect(frenchFlagButton, &QToolButton::clicked, this, &MainWindow::onFrenchFlagClicked);
    connect(englishFlagButton, &QToolButton::clicked, this, &MainWindow::onEnglishFlagClicked);
    connect(helpAction, &QAction::triggered, this, &MainWindow::onHelpTriggered);
    connect(websiteAction, &QAction::triggered, this, &MainWindow::openWebsite);
    connect(websiteLink, &HyperlinkLabel::clicked, this, &MainWindow::openWebsite);
    // Preview failures reported by the label's LabelPreview are shown in the status bar.
    connect(LabelPreview::of(previewLabel), &LabelPreview::failed, this,
            &MainWindow::showPreviewFailure);

    // The hook is looked up when the item is chosen: attachKeyWindow plugs hooks in later.
    const auto hook = [this](QAction* action, std::function<void()> WindowHooks::*call) {
        action->setEnabled(static_cast<bool>(hooks_.*call));
        connect(action, &QAction::triggered, this, [this, call] {
            if (hooks_.*call) (hooks_.*call)();
        });
    };
    // attachKeyWindow later enables the three key actions. About stays as set here, and setBusy
    // checks its hook again.
    hook(createKeyAction, &WindowHooks::createKey);
    hook(exportKeyAction, &WindowHooks::exportKey);
    hook(keysAction, &WindowHooks::keys);
    hook(aboutAction, &WindowHooks::about);
}

}  // namespace quillmark
