// The key window's panels and their controls, at fixed bounds. Captions that the language switch
// sets come from the language table; the others are written here.

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "keys/key_pair.h"
#include "widgets/caption_on_frame_style.h"
#include "widgets/interface_font.h"
#include "widgets/password_mask_style.h"
#include "windows/control_placement.h"
#include "windows/key_window.h"

namespace quillmark {
namespace {

constexpr int kPanelWidth = 457;
constexpr int kPanelHeight = 337;
constexpr int kPromptWidth = 233;
constexpr int kPromptHeight = 113;
constexpr int kNameColumnWidth = 140;
constexpr int kEmailColumnWidth = 160;

QFrame* panelFrame(QWidget* parent, const char* name, int width, int height) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFixedSize(width, height);
    return frame;
}

QLineEdit* field(QGroupBox* box, const char* name, int maxLength) {
    auto* edit = place(new QLineEdit(box), name, 8, 17, box->width() - 16, 24);
    edit->setMaxLength(maxLength);
    return edit;
}

// caption null: the language table gives it.
QPushButton* button(QWidget* parent, const char* name, const char* caption, int left, int top,
                    int width, int height) {
    auto* pushButton =
        place(new QPushButton(caption ? QString::fromUtf8(caption) : QString(), parent), name, left,
              top, width, height);
    pushButton->setAutoDefault(false);
    return pushButton;
}

}  // namespace

void KeyWindow::buildListPanel() {
    listPanel = panelFrame(this, "listPanel", kPanelWidth, kPanelHeight);
    keysTable = place(new QTableWidget(0, 3, listPanel), "keysTable", 0, 0, kPanelWidth, 305);
    keysTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    keysTable->setSelectionMode(QAbstractItemView::SingleSelection);
    keysTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    keysTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keysTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    keysTable->setTextElideMode(Qt::ElideMiddle);
    keysTable->setWordWrap(false);
    keysTable->verticalHeader()->hide();
    keysTable->verticalHeader()->setDefaultSectionSize(20);
    QHeaderView* header = keysTable->horizontalHeader();
    header->setHighlightSections(false);
    header->resizeSection(0, kNameColumnWidth);
    header->resizeSection(1, kEmailColumnWidth);
    // The key takes what is left; its whole text is in the cell's tool tip.
    header->setStretchLastSection(true);

    addButton = button(listPanel, "addButton", "Add", 136, 308, 89, 25);
    deleteButton = button(listPanel, "deleteButton", "Delete", 232, 308, 89, 25);
}

void KeyWindow::buildCreationPanel() {
    creationPanel = panelFrame(this, "creationPanel", kPanelWidth, kPanelHeight);
    nameGroup = groupBox(creationPanel, "nameGroup", 8, 24, 441, 49, groupStyle_.get());
    nameEdit = field(nameGroup, "nameEdit", static_cast<int>(kMaximumNameLength));
    emailGroup = groupBox(creationPanel, "emailGroup", 8, 88, 441, 49, groupStyle_.get());
    emailEdit = field(emailGroup, "emailEdit", static_cast<int>(kMaximumEmailLength));
    passwordGroup = groupBox(creationPanel, "passwordGroup", 8, 152, 441, 49, groupStyle_.get());
    passwordEdit =
        field(passwordGroup, "passwordEdit", static_cast<int>(kMaximumKeyPasswordLength));
    passwordEdit->setStyle(maskStyle_.get());
    hidePasswordCheck = place(new QCheckBox(creationPanel), "hidePasswordCheck", 16, 208, 137, 17);
    createButton = button(creationPanel, "createButton", nullptr, 144, 256, 169, 36);
    createButton->setFont(interfaceFont(16, true));
}

void KeyWindow::buildPromptPanel() {
    promptPanel = panelFrame(this, "promptPanel", kPromptWidth, kPromptHeight);
    promptPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    promptLabel = place(new QLabel(promptPanel), "promptLabel", 8, 8, 217, 16);
    promptEdit = place(new QLineEdit(promptPanel), "promptEdit", 8, 26, 217, 24);
    promptEdit->setMaxLength(static_cast<int>(kMaximumKeyPasswordLength));
    promptEdit->setStyle(maskStyle_.get());
    promptHidePasswordCheck =
        place(new QCheckBox(promptPanel), "promptHidePasswordCheck", 8, 56, 137, 17);
    okButton = button(promptPanel, "okButton", "OK", 66, 80, 75, 25);
    cancelButton = button(promptPanel, "cancelButton", nullptr, 150, 80, 75, 25);
}

}  // namespace quillmark
