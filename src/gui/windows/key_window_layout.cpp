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

QFrame* panelFrame(QWidget* parent, const char* name, int width, int height)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFixedSize(width, height);
    return frame;
}

QLineEdit* field(QGroupBox* box, const char* name, int maxLength)
{
    auto* edit = place(new QLineEdit(box), name, 8, 17, box->width() - 16, 24);
    edit->setMaxLength(maxLength);
    return edit;
}

// caption null: the language table gives it.
QPushButton* button(QWidget* parent, const char* name, const char* caption, int left, int top,
                    int width, int height)
{
    auto* pushButton = place(new QPushButton(caption ? QString::fromUtf8(caption) : QString(), parent),
                             name, left, top, width, height);
    pushButton->setAutoDefault(false);
    return pushButton;
}

}  // namespace

void TQuillmark2::buildListPanel()
{
    Panel1 = panelFrame(this, "Panel1", kPanelWidth, kPanelHeight);
    StringGrid1 = place(new QTableWidget(0, 3, Panel1), "StringGrid1", 0, 0, kPanelWidth, 305);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setTextElideMode(Qt::ElideMiddle);
    StringGrid1->setWordWrap(false);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    QHeaderView* header = StringGrid1->horizontalHeader();
    header->setHighlightSections(false);
    header->resizeSection(0, kNameColumnWidth);
    header->resizeSection(1, kEmailColumnWidth);
    // The key takes what is left; its whole text is in the cell's tool tip.
    header->setStretchLastSection(true);

    Button1 = button(Panel1, "Button1", "Add", 136, 308, 89, 25);
    Button2 = button(Panel1, "Button2", "Delete", 232, 308, 89, 25);
}

void TQuillmark2::buildCreationPanel()
{
    Panel2 = panelFrame(this, "Panel2", kPanelWidth, kPanelHeight);
    GroupBox1 = groupBox(Panel2, "GroupBox1", 8, 24, 441, 49, groupStyle_.get());
    Edit1 = field(GroupBox1, "Edit1", static_cast<int>(kMaximumNameLength));
    GroupBox2 = groupBox(Panel2, "GroupBox2", 8, 88, 441, 49, groupStyle_.get());
    Edit2 = field(GroupBox2, "Edit2", static_cast<int>(kMaximumEmailLength));
    GroupBox3 = groupBox(Panel2, "GroupBox3", 8, 152, 441, 49, groupStyle_.get());
    Edit3 = field(GroupBox3, "Edit3", static_cast<int>(kMaximumKeyPasswordLength));
    Edit3->setStyle(maskStyle_.get());
    CheckBox1 = place(new QCheckBox(Panel2), "CheckBox1", 16, 208, 137, 17);
    Button3 = button(Panel2, "Button3", nullptr, 144, 256, 169, 36);
    Button3->setFont(interfaceFont(16, true));
}

void TQuillmark2::buildPromptPanel()
{
    Panel3 = panelFrame(this, "Panel3", kPromptWidth, kPromptHeight);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Label2 = place(new QLabel(Panel3), "Label2", 8, 8, 217, 16);
    Edit4 = place(new QLineEdit(Panel3), "Edit4", 8, 26, 217, 24);
    Edit4->setMaxLength(static_cast<int>(kMaximumKeyPasswordLength));
    Edit4->setStyle(maskStyle_.get());
    CheckBox2 = place(new QCheckBox(Panel3), "CheckBox2", 8, 56, 137, 17);
    Button4 = button(Panel3, "Button4", "OK", 66, 80, 75, 25);
    Button5 = button(Panel3, "Button5", nullptr, 150, 80, 75, 25);
}

}  // namespace quillmark
