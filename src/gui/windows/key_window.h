#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QDialog>
#include <QString>

#include "keys/data_folder.h"
#include "keys/public_key_file.h"
#include "keys/secret_text.h"
#include "texts/language.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Ui {
class KeyWindowForm;
}

namespace quillmark {

class DialogService;
class FileDialogs;
class CaptionOnFrameStyle;
class PasswordMaskStyle;
class FileCopier;
struct BilingualText;

// The key window: one window with three panels shown one at a time (the form key_window.ui).
//   list      (listPanel) the public key store: Name, E-mail, Key; Add and Delete, which asks
//             first. A tool window shown without being modal.
//   creation  (creationPanel) the user's key pair from a name, an e-mail address and a password
//             typed twice. A tool window shown without being modal.
//   prompt    (promptPanel) the password of the user's key pair, asked modally, without a border,
//             while a message hidden for the user is shown.
// The window opens at the size of the panel shown and can be enlarged, never made smaller than
// that panel's form. Closing it hides it; its fields keep their contents. Key files live in
// `files`. Its dialogs come from `dialogs` and `fileDialogs`, or when they are null from Qt's,
// over the window they concern.
class KeyWindow : public QDialog {
    Q_OBJECT
public:
    enum class Panel { List, Creation, Prompt };

    // capsLock answers whether Caps Lock is on (the password captions show it).
    KeyWindow(KeyFiles files, std::shared_ptr<DialogService> dialogs,
              std::shared_ptr<FileDialogs> fileDialogs, std::function<bool()> capsLock,
              QWidget* parent = nullptr);
    ~KeyWindow() override;

    // Key list.
    QFrame* listPanel;
    QTableWidget* keysTable;
    QPushButton* addButton;
    QPushButton* deleteButton;
    // Key creation.
    QFrame* creationPanel;
    QGroupBox* nameGroup;
    QLineEdit* nameEdit;
    QGroupBox* emailGroup;
    QLineEdit* emailEdit;
    QGroupBox* passwordGroup;
    QLineEdit* passwordEdit;
    QGroupBox* confirmPasswordGroup;
    QLineEdit* confirmPasswordEdit;
    QCheckBox* hidePasswordCheck;  // masks both password fields
    QPushButton* createButton;
    // Password prompt.
    QFrame* promptPanel;
    QLabel* promptLabel;
    QLineEdit* promptEdit;
    QCheckBox* promptHidePasswordCheck;
    QPushButton* okButton;
    QPushButton* cancelButton;
    FileCopier* fileCopier;

    // 1 when the last confirmed prompt found no usable Key.skey (its error was shown).
    int privateKeyMissing = 0;

    Panel panel() const { return panel_; }
    const KeyFiles& keyFiles() const { return files_; }

    // Sets the window's texts in the language (as the main window's language switch does for
    // the windows attached to it).
    void setLanguage(Language language);

    // The entries the list shows, one per row, in row order.
    const std::vector<PublicKeyEntry>& listedEntries() const { return listed_; }
    // The entry of the selected row; nothing for the empty row or no selection.
    std::optional<PublicKeyEntry> selectedEntry() const;

    // Shows the prompt modally and waits. OK or Enter runs confirmPassword; Cancel, Escape or
    // closing the prompt ends it. Returns the pass phrase of the user's key pair for the typed
    // password, or nothing when the prompt was not confirmed or Key.skey is missing or damaged
    // (privateKeyMissing is then 1, after its error).
    std::optional<SecretText> askPassPhrase();

    // Adds the public key of a .pkey file to the store (read afresh) and shows the outcome:
    // "The new public key is archived", or the error. True when the key was stored.
    bool importPublicKey(const QString& publicKeyFile);

public slots:
    void showKeyList();      // opens the window on the list
    void showKeyCreation();  // opens the window on the creation panel
    void exportPublicKey();  // saves a copy of the user's public key
    void onActivated();      // the window became active
    void onAddClicked();
    void onDeleteClicked();  // asks, naming the entry, before it deletes
    void onCreateClicked();  // refuses a password and confirmation that differ
    void onPasswordEdited();
    void onHidePasswordToggled();
    void onPromptHidePasswordToggled();
    void confirmPassword();  // the prompt's OK, and Enter in its field
    // Caps Lock changed: the password captions follow.
    void onCapsLockChanged(bool on);

signals:
    // A key was added to or deleted from the store.
    void storeChanged();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void setUpForm();
    void showPanel(Panel panel);
    void openAsToolWindow(Panel panel, const BilingualText& caption);
    void centreOnScreen();
    void loadList(bool reportDamage);
    void setListHeader();
    void selectEntry(const std::optional<PublicKeyEntry>& entry);
    void loadCreationSettings();
    void loadPromptSettings();
    std::optional<QString> ownerOfExistingPair() const;
    QString text(const BilingualText& texts) const;
    // The filter of the window's open or save dialog in the current language.
    QString dialogFilter(const char* dialog) const;
    void showError(const std::exception& error, const QString& context);

    std::unique_ptr<Ui::KeyWindowForm> form_;
    KeyFiles files_;
    std::shared_ptr<DialogService> dialogs_;
    std::shared_ptr<FileDialogs> fileDialogs_;
    std::function<bool()> capsLock_;
    std::unique_ptr<PasswordMaskStyle> maskStyle_;
    std::unique_ptr<CaptionOnFrameStyle> groupStyle_;
    Panel panel_ = Panel::List;
    // The panel the window's size was last set for; the user's size stays while it is shown.
    std::optional<Panel> sizedFor_;
    Language language_;
    std::vector<PublicKeyEntry> listed_;
    std::optional<SecretText> passPhrase_;
};

}  // namespace quillmark
