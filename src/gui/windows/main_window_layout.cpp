// The main window's controls, menus and connections. Texts that the language switch sets come
// from the language table when the window is built (see the constructor).
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include "platform/lock_key_watcher.h"
#include "preview/label_preview.h"
#include "widgets/button_glyphs.h"
#include "widgets/caption_on_frame_style.h"
#include "widgets/hyperlink_label.h"
#include "widgets/interface_font.h"
#include "widgets/limited_text_edit.h"
#include "widgets/password_mask_style.h"
#include "windows/control_placement.h"
#include "windows/main_window.h"
#include "windows/project_info.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

constexpr int kTextPanelWidth = 422;
constexpr int kDrawnPanelWidth = 50;

QAction* menuItem(QMenu* menu, const char* name) {
    QAction* action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QMenu* menu(QMenuBar* bar, const char* name, const QString& title = {}) {
    QMenu* menu = bar->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

}  // namespace

void MainWindow::buildControls(QWidget* client) {
    encryptionGroup = groupBox(client, "encryptionGroup", 0, 0, 465, 41, groupStyle_.get());
    asymmetricRadio = place(new QRadioButton(encryptionGroup), "asymmetricRadio", 8, 16, 223, 17);
    symmetricRadio = place(new QRadioButton(encryptionGroup), "symmetricRadio", 293, 16, 162, 17);
    asymmetricRadio->setChecked(true);

    recipientGroup = groupBox(client, "recipientGroup", 0, 40, 465, 49, groupStyle_.get());
    recipientCombo = place(new QComboBox(recipientGroup), "recipientCombo", 8, 16, 449, 24);
    recipientCombo->setEditable(false);
    recipientCombo->view()->setObjectName(
        QStringLiteral("recipientList"));  // named for screen readers

    passwordGroup = groupBox(client, "passwordGroup", 0, 88, 233, 49, groupStyle_.get());
    passwordEdit = place(new QLineEdit(passwordGroup), "passwordEdit", 8, 17, 217, 24);
    passwordEdit->setMaxLength(kPasswordLimit);
    passwordEdit->setStyle(maskStyle_.get());

    messageGroup = groupBox(client, "messageGroup", 0, 136, 233, 201, groupStyle_.get());
    messageEdit = place(new LimitedPlainTextEdit(kMessageLimit, messageGroup), "messageEdit", 8, 16,
                        217, 177);
    messageEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    messageEdit->setTabChangesFocus(true);  // Ctrl+Tab types a tab

    pictureGroup = groupBox(client, "pictureGroup", 232, 88, 233, 249, groupStyle_.get());
    pictureNameEdit = place(new QLineEdit(pictureGroup), "pictureNameEdit", 8, 16, 145, 24);
    pictureNameEdit->setReadOnly(true);
    pictureNameEdit->setText(text(texts::selectAPicture));
    openButton = place(new QPushButton(pictureGroup), "openButton", 152, 16, 75, 25);
    previewFrame = place(new QFrame(pictureGroup), "previewFrame", 8, 56, 217, 145);
    previewFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    previewLabel = place(new QLabel(pictureGroup), "previewLabel", 16, 64, 201, 129);
    previewLabel->setAlignment(Qt::AlignCenter);
    destinationGroup =
        groupBox(pictureGroup, "destinationGroup", 8, 201, 217, 48, groupStyle_.get());
    destinationEdit = place(new QLineEdit(destinationGroup), "destinationEdit", 8, 16, 201, 24);

    buttonPanel = place(new QFrame(client), "buttonPanel", 0, 336, 465, 41);
    buttonPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    const QFont buttonFont = interfaceFont(16, true);
    hideButton = place(new QPushButton(buttonPanel), "hideButton", 64, 2, 89, 36);
    hideButton->setFont(buttonFont);
    hideButton->setIcon(closedPadlockGlyph());
    showButton = place(new QPushButton(buttonPanel), "showButton", 304, 2, 91, 36);
    showButton->setFont(buttonFont);
    showButton->setIcon(openPadlockGlyph());

    websiteLink = place(new HyperlinkLabel(client), "websiteLink", 0, 377, 465, 20);
    websiteLink->setCursor(Qt::PointingHandCursor);
    QFont enter = interfaceFont(16, true);
    enter.setUnderline(true);
    websiteLink->setHoverFont(enter, colorFromBgr(8453888));
    websiteLink->setNormalFont(interfaceFont(16, true), colorFromBgr(16744448));
    websiteLink->setNormalBackground(palette().color(QPalette::Button));
    websiteLink->setText(QString::fromUtf8(project::kCreditLine));

    statusLine = place(new QStatusBar(client), "statusLine", 0, 397, 465, 19);
    statusLine->setSizeGripEnabled(false);
    // The panels are placed by hand: the status bar's own layout keeps three pixels above its
    // items and would leave the text too little height for its descenders.
    statusText = place(new QLabel(statusLine), "statusText", 2, 1, kTextPanelWidth, 18);
    statusText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    statusSidePanel = place(new QWidget(statusLine), "statusSidePanel", 2 + kTextPanelWidth + 2, 1,
                            kDrawnPanelWidth, 18);

    frenchFlagButton = place(new QToolButton(client), "frenchFlagButton", 426, 402, 17, 12);
    frenchFlagButton->setToolTip(QString::fromUtf8("Français"));
    frenchFlagButton->setAccessibleName(frenchFlagButton->toolTip());
    frenchFlagButton->setIcon(frenchFlagGlyph());
    englishFlagButton = place(new QToolButton(client), "englishFlagButton", 446, 402, 17, 12);
    englishFlagButton->setToolTip(QStringLiteral("English"));
    englishFlagButton->setAccessibleName(englishFlagButton->toolTip());
    englishFlagButton->setIcon(englishFlagGlyph());
    for (QToolButton* flag : {frenchFlagButton, englishFlagButton}) {
        flag->setIconSize(QSize(17, 12));
        flag->setAutoRaise(true);
        flag->raise();
    }
}

void MainWindow::buildMenus() {
    optionsMenu = menu(menuBar(), "optionsMenu", QStringLiteral("&Options"));
    maskPasswordAction = menuItem(optionsMenu, "maskPasswordAction");
    maskPasswordAction->setCheckable(true);
    erasePictureAction = menuItem(optionsMenu, "erasePictureAction");
    erasePictureAction->setEnabled(false);
    clearAllAction = menuItem(optionsMenu, "clearAllAction");

    toolsMenu = menu(menuBar(), "toolsMenu");
    createKeyAction = menuItem(toolsMenu, "createKeyAction");
    exportKeyAction = menuItem(toolsMenu, "exportKeyAction");
    keysAction = menuItem(toolsMenu, "keysAction");

    helpMenu = menu(menuBar(), "helpMenu", QStringLiteral("&?"));
    helpAction = menuItem(helpMenu, "helpAction");
    aboutAction = menuItem(helpMenu, "aboutAction");
    websiteAction = menuItem(helpMenu, "websiteAction");
}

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
    connect(LabelPreview::of(previewLabel), &LabelPreview::failed, this,
            &MainWindow::showPreviewFailure);

    // The hook is looked up when the item is chosen: attachKeyWindow plugs hooks in later.
    const auto hook = [this](QAction* action, std::function<void()> WindowHooks::*call) {
        action->setEnabled(static_cast<bool>(hooks_.*call));
        connect(action, &QAction::triggered, this, [this, call] {
            if (hooks_.*call) (hooks_.*call)();
        });
    };
    hook(createKeyAction, &WindowHooks::createKey);
    hook(exportKeyAction, &WindowHooks::exportKey);
    hook(keysAction, &WindowHooks::keys);
    hook(aboutAction, &WindowHooks::about);
}

}  // namespace quillmark
