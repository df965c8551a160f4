#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include "keys/public_key_file.h"
#include "keys/secret_text.h"
#include "platform/url_opener.h"
#include "preview/preview_result.h"
#include "texts/bilingual_text.h"
#include "texts/language.h"
#include "windows/language_switch.h"

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class QToolButton;

namespace Ui {
class MainWindowForm;
}

namespace quillmark {

class CaptionOnFrameStyle;
class DialogService;
class HyperlinkLabel;
class KeyWindow;
class LimitedPlainTextEdit;
class LockKeyWatcher;
class PasswordMaskStyle;
struct ShowResult;
class SingleInstance;

// What the windows built around the main one plug into it (attachKeyWindow plugs in the key
// window's). A menu item whose action is missing stays disabled.
struct WindowHooks {
    // The entries of the public key store ("Keys.dat"), read when the public-key mode is chosen
    // and again by each HIDE for a recipient; throws UserError for a damaged store. Absent, the
    // recipient list stays empty.
    std::function<std::vector<PublicKeyEntry>()> loadPublicKeyStore;
    // The password prompt of a SHOW in public-key mode: the pass phrase of the user's key pair,
    // or nothing when the prompt was cancelled or the private key is missing (its error shown).
    std::function<std::optional<SecretText>()> askPassPhrase;
    std::function<void()> createKey;
    std::function<void()> exportKey;
    std::function<void()> keys;
    std::function<void()> about;
};

struct WindowOptions {
    // Guard against a second running instance (off for windows made by tests).
    bool singleInstance = true;
    // Where the lock keys' state comes from; the system's when empty.
    std::function<std::unique_ptr<class LockStateSource>()> lockStateSource;
    // Opens the help page and the web site; the desktop's default handler when empty.
    UrlOpener openUrl;
    // Folders searched for the help pages; the program's data folders when empty.
    QStringList dataFolders;
};

// The main window: message, password, picture preview, destination, mode and recipient, the
// HIDE and SHOW buttons, and the one-second timer that finishes them. Its form (main_window.ui)
// lays the controls out; it opens at the form's least size and can be enlarged, the message and
// the preview taking the room. It applies the user's settings when it is built and whenever it
// becomes active, and switches every attached window between English and French.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kMessageLimit = 30000;
    static constexpr int kPasswordLimit = 80;

    explicit MainWindow(std::shared_ptr<DialogService> dialogs = nullptr, WindowHooks hooks = {},
                        WindowOptions options = {});
    ~MainWindow() override;

    // Controls.
    QGroupBox* encryptionGroup;
    QRadioButton* asymmetricRadio;
    QRadioButton* symmetricRadio;
    QGroupBox* recipientGroup;
    QComboBox* recipientCombo;
    QGroupBox* passwordGroup;
    QLineEdit* passwordEdit;
    QGroupBox* messageGroup;
    LimitedPlainTextEdit* messageEdit;
    QGroupBox* pictureGroup;
    QLineEdit* pictureNameEdit;
    QPushButton* openButton;
    QFrame* previewFrame;
    QLabel* previewLabel;
    QGroupBox* destinationGroup;
    QLineEdit* destinationEdit;
    QFrame* buttonPanel;
    QPushButton* hideButton;
    QPushButton* showButton;
    HyperlinkLabel* websiteLink;
    QStatusBar* statusLine;
    QLabel* statusText;
    QWidget* statusSidePanel;
    QToolButton* frenchFlagButton;
    QToolButton* englishFlagButton;
    QTimer* finishTimer;
    LockKeyWatcher* lockKeyWatcher;
    SingleInstance* singleInstance;

    QMenu* optionsMenu;
    QAction* maskPasswordAction;
    QAction* erasePictureAction;
    QAction* clearAllAction;
    QMenu* toolsMenu;
    QAction* createKeyAction;
    QAction* exportKeyAction;
    QAction* keysAction;
    QMenu* helpMenu;
    QAction* helpAction;
    QAction* aboutAction;
    QAction* websiteAction;

    // Window state.
    const QString& picturePath() const { return picturePath_; }
    // True while the message field shows, unchanged, the message a SHOW displayed.
    bool showsShownMessage() const;
    const QString& destinationPath() const { return destinationPath_; }
    qint64 pictureSize() const { return pictureSize_; }
    int hiddenFlag() const { return hiddenFlag_; }
    Language language() const { return language_; }
    // The language the window composes its texts in; the captions of the language table stay.
    void setLanguage(Language language) { language_ = language; }

    // The picture the Open button would load, as chosen (also by dropping a file).
    void openPicture(const QString& path);

    // True when a second start found this program running and asked it to end.
    bool terminationRequested() const;

    // Makes a window built around this one (key window, about box) follow the language switch;
    // it takes the current language at once.
    void attachWindow(QWidget& window);

    // Plugs in the key window: the recipient list and HIDE read its store, SHOW asks its password
    // prompt, the Tools menu opens it, it follows Caps Lock and the language, and the recipient
    // list is read again whenever the store may have changed (the key window changed it or
    // closed, or a later start imported a key and asked this window to come forward).
    void attachKeyWindow(KeyWindow& keys);

    // The recipient chosen in recipientCombo: the store entry its item carries.
    std::optional<PublicKeyEntry> chosenRecipient() const;

public slots:
    void onOpenClicked();
    void onPasswordEdited();
    void onMessageEdited();
    void onPictureNameChanged();
    void onMaskPasswordToggled();
    void clearAll();
    void onErasePictureTriggered();
    void onSymmetricChosen();
    void onAsymmetricChosen();
    void onCapsLockChanged();
    void onHideClicked();
    void onShowClicked();
    void onFinishTimeout();
    // Settings, language and links.
    void onActivated();
    void onFrenchFlagClicked();
    void onEnglishFlagClicked();
    void onHelpTriggered();
    void openWebsite();

signals:
    // Caps Lock changed: the key window's password captions follow it.
    void capsLockChanged(bool on);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildForm();
    void connectHandlers();
    void applySettings();
    void applySymmetricMode();
    void applyPublicKeyMode(bool keepRecipient);
    void reloadRecipients(bool keepRecipient);
    // The chosen recipient when the store (read again) still holds it; otherwise its error is
    // shown, the list read again, and nothing returned.
    std::optional<PublicKeyEntry> storedRecipient();
    void showForKeyPair(const QString& typedMessage);
    void finishShow(const ShowResult& result, const QString& typedMessage);
    void switchLanguage(Language language);
    void openAddress(const QUrl& address);
    void setBusy(bool finishing);
    // The status bar's text, kept as both languages so that it follows a switch; none empties it.
    void setStatus(std::optional<BilingualText> status);
    void showStatus();
    // The message field's text for a failed operation to restore: what the user typed, or
    // nothing when it shows what a SHOW displayed.
    QString typedMessage() const;
    void forgetShownMessage();
    // The error of the public key store when it cannot be read, in the window's language.
    std::optional<QString> keyStoreDamage() const;
    // Says in the status bar why the opened picture has no preview, in the current language.
    void showPreviewFailure(PreviewFailure failure);
    void clearPreview();
    bool pictureOpened() const;
    bool isPicturePrompt(const QString& text) const;
    QString text(const BilingualText& texts) const;
    void failOperation(const QString& error, const QString& typedMessage);
    // Runs the work of HIDE or SHOW; an exception that escapes it fails the operation with the
    // user error's own text, or with `failure` followed by the system's words.
    void runOperation(const BilingualText& failure, const QString& typedMessage,
                      const std::function<void()>& work);

    std::unique_ptr<Ui::MainWindowForm> form_;
    std::shared_ptr<DialogService> dialogs_;
    WindowHooks hooks_;
    std::unique_ptr<PasswordMaskStyle> maskStyle_;
    std::unique_ptr<CaptionOnFrameStyle> groupStyle_;
    UrlOpener openUrl_;
    QStringList dataFolders_;
    LanguageSwitch languageSwitch_;

    QString picturePath_;
    QString destinationPath_;
    qint64 pictureSize_ = 0;
    std::optional<BilingualText> status_;
    // Set while the status bar tells why the preview failed, so the text follows the language.
    std::optional<PreviewFailure> previewFailure_;
    // The message the last SHOW displayed, until another picture, Erase, Clear all or a failed
    // SHOW takes it away.
    QString shownMessage_;
    int hiddenFlag_ = 0;
    Language language_ = Language::English;
};

// True for a local file whose name ends in .jpg or .jpeg, any letter case.
bool isJpegFileName(const QString& path);

// The one local JPEG file that a drag carries, if it carries exactly that.
std::optional<QString> droppedPicture(const QMimeData* data);

}  // namespace quillmark
