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

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quillmark {

class DialogService;
class FileDialogs;
class CaptionOnFrameStyle;
class PasswordMaskStyle;
class TVrCopyFile;
struct Bilingual;

// The key window: one window with three panels shown one at a time, sized to the one shown.
//   list      (Panel1) the public key store: Name, E-mail, Key; Add and Delete. A tool window
//             shown without being modal.
//   creation  (Panel2) the user's key pair from a name, an e-mail address and a password.
//             A tool window shown without being modal.
//   prompt    (Panel3) the password of the user's key pair, asked modally, without a border,
//             while a message hidden for the user is shown.
// Closing the window hides it; its fields keep their contents. Key files live in `files`.
class TQuillmark2 : public QDialog {
    Q_OBJECT
public:
    enum class Panel { List, Creation, Prompt };

    // capsLock answers whether Caps Lock is on (the password captions show it).
    TQuillmark2(KeyFiles files, std::shared_ptr<DialogService> dialogs,
                std::shared_ptr<FileDialogs> fileDialogs, std::function<bool()> capsLock,
                QWidget* parent = nullptr);
    ~TQuillmark2() override;

    // Key list.
    QFrame* Panel1;
    QTableWidget* StringGrid1;
    QPushButton* Button1;  // Add
    QPushButton* Button2;  // Delete
    // Key creation.
    QFrame* Panel2;
    QGroupBox* GroupBox1;
    QLineEdit* Edit1;      // name
    QGroupBox* GroupBox2;
    QLineEdit* Edit2;      // e-mail address
    QGroupBox* GroupBox3;
    QLineEdit* Edit3;      // password
    QCheckBox* CheckBox1;  // hide the password
    QPushButton* Button3;  // CREATE KEY
    // Password prompt.
    QFrame* Panel3;
    QLabel* Label2;
    QLineEdit* Edit4;
    QCheckBox* CheckBox2;  // hide the password
    QPushButton* Button4;  // OK
    QPushButton* Button5;  // Cancel
    TVrCopyFile* VrCopyFile1;

    // 1 when the last confirmed prompt found no usable Key.skey (its error was shown).
    int PrivateKeyMissing = 0;

    Panel panel() const { return panel_; }
    const KeyFiles& keyFiles() const { return files_; }

    // The language flag: 1 English, otherwise French. Sets the window's texts (as the main
    // window's language switch does for the windows attached to it).
    void setLanguage(int language);

    // The entries the list shows, in row order; the row after them is empty.
    const std::vector<PublicKeyEntry>& listedEntries() const { return listed_; }
    // The entry of the selected row; nothing for the empty row or no selection.
    std::optional<PublicKeyEntry> selectedEntry() const;

    // Shows the prompt modally and waits. OK or Enter runs ConfirmPassword; Cancel, Escape or
    // closing the prompt ends it. Returns the pass phrase of the user's key pair for the typed
    // password, or nothing when the prompt was not confirmed or Key.skey is missing or damaged
    // (PrivateKeyMissing is then 1, after its error).
    std::optional<SecretText> askPassPhrase();

    // Adds the public key of a .pkey file to the store (read afresh) and shows the outcome:
    // "The new public key is archived", or the error. True when the key was stored.
    bool ImportPublicKey(const QString& publicKeyFile);

public slots:
    void Keys1Click();       // opens the window on the list
    void CreateKey1Click();  // opens the window on the creation panel
    void ExportKey1Click();  // saves a copy of the user's public key
    void FormActivate();     // the window became active
    void Button1Click();     // Add
    void Button2Click();     // Delete
    void Button3Click();     // CREATE KEY
    void Edit3Change();
    void CheckBox1Click();
    void CheckBox2Click();
    void ConfirmPassword();  // the prompt's OK, and Enter in its field
    // Caps Lock changed: the password captions follow.
    void capsLockChanged(bool on);

signals:
    // A key was added to or deleted from the store.
    void storeChanged();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildListPanel();
    void buildCreationPanel();
    void buildPromptPanel();
    void showPanel(Panel panel);
    void openAsToolWindow(Panel panel, const Bilingual& caption);
    void centreOnScreen();
    void loadList(bool reportDamage);
    void setListHeader();
    void selectEntry(const std::optional<PublicKeyEntry>& entry);
    void loadCreationSettings();
    void loadPromptSettings();
    std::optional<QString> ownerOfExistingPair() const;
    QString text(const Bilingual& texts) const;
    // The filter of the window's open or save dialog in the current language.
    QString dialogFilter(const char* dialog) const;
    void showError(const std::exception& error, const QString& context);

    KeyFiles files_;
    std::shared_ptr<DialogService> dialogs_;
    std::shared_ptr<FileDialogs> fileDialogs_;
    std::function<bool()> capsLock_;
    std::unique_ptr<PasswordMaskStyle> maskStyle_;
    std::unique_ptr<CaptionOnFrameStyle> groupStyle_;
    Panel panel_ = Panel::List;
    int language_;
    std::vector<PublicKeyEntry> listed_;
    std::optional<SecretText> passPhrase_;
};

}  // namespace quillmark
