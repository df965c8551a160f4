// The key window's panels, from the form key_window.ui: the controls named by role, their limits,
// styles and the list's columns. Captions that the language switch sets come from the language
// table.

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "keys/key_pair.h"
#include "widgets/caption_on_frame_style.h"
#include "widgets/interface_font.h"
#include "widgets/password_mask_style.h"
#include "windows/key_window.h"
#include "windows/ui_key_window.h"

namespace quillmark {
namespace {

constexpr int kNameColumnWidth = 140;
constexpr int kEmailColumnWidth = 160;

}  // namespace

void KeyWindow::setUpForm() {
    form_->setupUi(this);

    listPanel = form_->listPanel;
    keysTable = form_->keysTable;
    addButton = form_->addButton;
    deleteButton = form_->deleteButton;

    creationPanel = form_->creationPanel;
    nameGroup = form_->nameGroup;
    nameEdit = form_->nameEdit;
    emailGroup = form_->emailGroup;
    emailEdit = form_->emailEdit;
    passwordGroup = form_->passwordGroup;
    passwordEdit = form_->passwordEdit;
    confirmPasswordGroup = form_->confirmPasswordGroup;
    confirmPasswordEdit = form_->confirmPasswordEdit;
    hidePasswordCheck = form_->hidePasswordCheck;
    createButton = form_->createButton;

    promptPanel = form_->promptPanel;
    promptLabel = form_->promptLabel;
    promptEdit = form_->promptEdit;
    promptHidePasswordCheck = form_->promptHidePasswordCheck;
    okButton = form_->okButton;
    cancelButton = form_->cancelButton;

    QHeaderView* header = keysTable->horizontalHeader();
    header->resizeSection(0, kNameColumnWidth);
    header->resizeSection(1, kEmailColumnWidth);
    // The key takes what is left (the last section stretches); its whole text is in the cell's
    // tool tip.

    nameEdit->setMaxLength(static_cast<int>(kMaximumNameLength));
    emailEdit->setMaxLength(static_cast<int>(kMaximumEmailLength));
    for (QLineEdit* password : {passwordEdit, confirmPasswordEdit, promptEdit}) {
        password->setMaxLength(static_cast<int>(kMaximumKeyPasswordLength));
        password->setStyle(maskStyle_.get());
    }
    for (QGroupBox* group : {nameGroup, emailGroup, passwordGroup, confirmPasswordGroup}) {
        group->setStyle(groupStyle_.get());
    }
    createButton->setFont(interfaceFont(16, true));
}

}  // namespace quillmark
