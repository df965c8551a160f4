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

#include "platform/lock_watcher.h"
#include "preview/label_preview.h"
#include "widgets/button_glyphs.h"
#include "widgets/caption_on_frame_style.h"
#include "widgets/hyperlink_label.h"
#include "widgets/interface_font.h"
#include "widgets/limited_text_edit.h"
#include "widgets/password_mask_style.h"
#include "windows/project_info.h"
#include "windows/control_placement.h"
#include "windows/quillmark_window.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

// Width of the status bar's text panel. The drawn panel starts two pixels after it, at 2+422+2 =
// 426.
constexpr int kTextPanelWidth = 422;
constexpr int kDrawnPanelWidth = 50;

// The item gets an empty text and only an object name here; its caption comes from the language
// table when the window is built.
QAction* menuItem(QMenu* menu, const char* name)
{
    QAction* action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The title defaults to empty, for menus whose caption comes from the language table. A title
// given here is fixed, and its "&" marks the Alt mnemonic.
QMenu* menu(QMenuBar* bar, const char* name, const QString& title = {})
{
    QMenu* menu = bar->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

}  // namespace

// Builds every control at fixed pixel positions in a 465-pixel-wide column. Each row starts one
// pixel above the bottom of the row above: GroupBox6 ends at 0+41=41, and GroupBox5 starts at 40.
// So neighbouring frames share a line.
void TQuillmark::buildControls(QWidget* client)
{
    GroupBox6 = groupBox(client, "GroupBox6", 0, 0, 465, 41, groupStyle_.get());
    RadioButton2 = place(new QRadioButton(GroupBox6), "RadioButton2", 8, 16, 223, 17);
    RadioButton1 = place(new QRadioButton(GroupBox6), "RadioButton1", 293, 16, 162, 17);
    // Starting checked matters to applySettings: when the stored cipher is not symmetric and this
    // button is already selected, it calls applyPublicKeyMode(true) itself, since no toggle would
    // run the handler. Both buttons share GroupBox6, so Qt keeps only one checked.
    RadioButton2->setChecked(true);

    GroupBox5 = groupBox(client, "GroupBox5", 0, 40, 465, 49, groupStyle_.get());
    ComboBox1 = place(new QComboBox(GroupBox5), "ComboBox1", 8, 16, 449, 24);
    // Not editable, so the text can only be one of the list's entries.
    ComboBox1->setEditable(false);
    ComboBox1->view()->setObjectName(QStringLiteral("ComboBox1List"));  // named for screen readers

    GroupBox2 = groupBox(client, "GroupBox2", 0, 88, 233, 49, groupStyle_.get());
    Edit1 = place(new QLineEdit(GroupBox2), "Edit1", 8, 17, 217, 24);
    Edit1->setMaxLength(kPasswordLimit);
    Edit1->setStyle(maskStyle_.get());

    GroupBox1 = groupBox(client, "GroupBox1", 0, 136, 233, 201, groupStyle_.get());
    Memo1 = place(new LimitedPlainTextEdit(kMessageLimit, GroupBox1), "Memo1", 8, 16, 217, 177);
    // An always-shown scroll bar keeps the text width constant, so lines do not rewrap when the
    // text grows past the visible height.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);  // Ctrl+Tab types a tab

    // The right column ends at 88+249 = 337, the same bottom as GroupBox1 at 136+201. Panel1 then
    // starts at 336, sharing that line.
    GroupBox3 = groupBox(client, "GroupBox3", 232, 88, 233, 249, groupStyle_.get());
    Edit2 = place(new QLineEdit(GroupBox3), "Edit2", 8, 16, 145, 24);
    Edit2->setReadOnly(true);
    // The placeholder is taken in the language current at build time. Setting it here, before
    // connectHandlers, does not reach Edit2Change.
    Edit2->setText(text(texts::selectAPicture));
    Button1 = place(new QPushButton(GroupBox3), "Button1", 152, 16, 75, 25);
    Bevel1 = place(new QFrame(GroupBox3), "Bevel1", 8, 56, 217, 145);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // The picture sits 8 pixels inside the frame on every side: the frame spans 8..225 by 56..201,
    // and the label spans 16..217 by 64..193.
    Image1 = place(new QLabel(GroupBox3), "Image1", 16, 64, 201, 129);
    Image1->setAlignment(Qt::AlignCenter);
    // Nested in GroupBox3, right under the frame's bottom edge at 56+145 = 201.
    GroupBox4 = groupBox(GroupBox3, "GroupBox4", 8, 201, 217, 48, groupStyle_.get());
    Edit3 = place(new QLineEdit(GroupBox4), "Edit3", 8, 16, 201, 24);

    Panel1 = place(new QFrame(client), "Panel1", 0, 336, 465, 41);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // One bold 16-point font is shared by both padlock buttons.
    const QFont buttonFont = interfaceFont(16, true);
    BitBtn1 = place(new QPushButton(Panel1), "BitBtn1", 64, 2, 89, 36);
    BitBtn1->setFont(buttonFont);
    BitBtn1->setIcon(closedPadlockGlyph());
    BitBtn2 = place(new QPushButton(Panel1), "BitBtn2", 304, 2, 91, 36);
    BitBtn2->setFont(buttonFont);
    BitBtn2->setIcon(openPadlockGlyph());

    VrHyperLink1 = place(new TVrHyperLink(client), "VrHyperLink1", 0, 377, 465, 20);
    VrHyperLink1->setCursor(Qt::PointingHandCursor);
    // The font used while the pointer is over the link is the leave font plus an underline.
    QFont enter = interfaceFont(16, true);
    enter.setUnderline(true);
    VrHyperLink1->setFontEnter(enter, colorFromBgr(8453888));
    VrHyperLink1->setFontLeave(interfaceFont(16, true), colorFromBgr(16744448));
    VrHyperLink1->setColorLeave(palette().color(QPalette::Button));
    // The credit line comes from the project constants, not from the language table.
    VrHyperLink1->setCaption(QString::fromUtf8(project::kCreditLine));

    // Sits directly under the link, at 377+20 = 397.
    StatusBar1 = place(new QStatusBar(client), "StatusBar1", 0, 397, 465, 19);
    StatusBar1->setSizeGripEnabled(false);
    // The panels are placed by hand: the status bar's own layout keeps three pixels above its
    // items and would leave the text too little height for its descenders.
    StatusPanel0 = place(new QLabel(StatusBar1), "StatusPanel0", 2, 1, kTextPanelWidth, 18);
    StatusPanel0->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Starts at x = 2+422+2 = 426: two pixels of margin, the text panel, then a two-pixel gap.
    StatusPanel1 = place(new QWidget(StatusBar1), "StatusPanel1", 2 + kTextPanelWidth + 2, 1,
                         kDrawnPanelWidth, 18);

    // The flags are children of the client, not of the status bar, and lie over its band
    // (397..416). raise() in the loop below keeps them above it in stacking order.
    BitBtn3 = place(new QToolButton(client), "BitBtn3", 426, 402, 17, 12);
    // Each language name is written in its own language and not translated, and the tooltip
    // doubles as the accessible name.
    BitBtn3->setToolTip(QString::fromUtf8("Français"));
    BitBtn3->setAccessibleName(BitBtn3->toolTip());
    BitBtn3->setIcon(frenchFlagGlyph());
    BitBtn4 = place(new QToolButton(client), "BitBtn4", 446, 402, 17, 12);
    BitBtn4->setToolTip(QStringLiteral("English"));
    BitBtn4->setAccessibleName(BitBtn4->toolTip());
    BitBtn4->setIcon(englishFlagGlyph());
    for (QToolButton* flag : {BitBtn3, BitBtn4}) {
        // The icon size equals the button size, 17 by 12, so the glyph fills the button.
        flag->setIconSize(QSize(17, 12));
        flag->setAutoRaise(true);
        flag->raise();
    }
}

// Tools1 gets no title here, and no item gets a text. MaskedPassword1 is checkable so that
// applySettings can show the stored masking choice on it.
void TQuillmark::buildMenus()
{
    Options1 = menu(menuBar(), "Options1", QStringLiteral("&Options"));
    MaskedPassword1 = menuItem(Options1, "MaskedPassword1");
    MaskedPassword1->setCheckable(true);
    ErasePicture1 = menuItem(Options1, "ErasePicture1");
    ErasePicture1->setEnabled(false);
    ClearAll1 = menuItem(Options1, "ClearAll1");

    Tools1 = menu(menuBar(), "Tools1");
    CreateKey1 = menuItem(Tools1, "CreateKey1");
    ExportKey1 = menuItem(Tools1, "ExportKey1");
    Keys1 = menuItem(Tools1, "Keys1");

    N1 = menu(menuBar(), "N1", QStringLiteral("&?"));
    Help1 = menuItem(N1, "Help1");
    About1 = menuItem(N1, "About1");
    Website1 = menuItem(N1, "Website1");
}

// Every sender, including KeyState1, Timer1 and the menu actions, must already exist: connect on a
// null sender makes no connection.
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
    connect(BitBtn3, &QToolButton::clicked, this, &TQuillmark::BitBtn3Click);
    connect(BitBtn4, &QToolButton::clicked, this, &TQuillmark::BitBtn4Click);
    connect(Help1, &QAction::triggered, this, &TQuillmark::Help1Click);
    // The menu item and the link run the same handler, so both open the project's web site.
    connect(Website1, &QAction::triggered, this, &TQuillmark::VrHyperLink1Click);
    connect(VrHyperLink1, &TVrHyperLink::OnClick, this, &TQuillmark::VrHyperLink1Click);
    connect(LabelPreview::of(Image1), &LabelPreview::failed, this, &TQuillmark::showPreviewFailure);

    // The hook is looked up when the item is chosen: attachKeyWindow plugs hooks in later.
    const auto hook = [this](QAction* action, std::function<void()> WindowHooks::*call) {
        // The item is enabled only if its hook is already set when this runs.
        action->setEnabled(static_cast<bool>(hooks_.*call));
        // The lambda captures the member pointer, not the function, so it reads hooks_ when the
        // item is triggered. An empty hook then does nothing.
        connect(action, &QAction::triggered, this, [this, call] { if (hooks_.*call) (hooks_.*call)(); });
    };
    hook(CreateKey1, &WindowHooks::createKey);
    hook(ExportKey1, &WindowHooks::exportKey);
    hook(Keys1, &WindowHooks::keys);
    hook(About1, &WindowHooks::about);
}

}  // namespace quillmark
