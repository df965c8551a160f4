#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QTableWidget>

#include "key_window_fixture.h"
#include "keys/key_store.h"
#include "platform/settings_store.h"
#include "texts/messages.h"
#include "window_fixture.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

using test::KeyWindowTest;
using test::PromptAnswer;
using test::ShownDialog;

// Opens a new user-scope INI QSettings on each call and reads one key; a key that was never
// written yields an invalid QVariant, which the Password3 test checks before the prompt first
// opens.
QVariant setting(const char* name) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                       QStringLiteral("Quillmark_ORVELANE"));
    return settings.value(QString::fromLatin1(name));
}

// Renders a bilingual message in English, so errors can be compared against the message tables
// rather than restating their wording.
QString english(const BilingualText& text) { return qtText(text, Language::English); }

// Fixture for the key list: correspondents are written as .pkey files in the test's home and added
// through the Add button with a queued open-dialog answer.
class KeyListTest : public KeyWindowTest {
protected:
    // .pkey files of correspondents sharing one real public key (made once: making pairs costs).
    static void SetUpTestSuite() {
        // The pair is made in its own temporary folder, kept for the whole suite; only its public
        // key text is used, and TearDownTestSuite deletes the folder.
        people_ = new QTemporaryDir;
        sharedKey_ = testing::createKeyPair(KeyFiles(toPath(people_->path())), "Ann",
                                            "ann@example.org", "123456")
                         .key;
    }
    static void TearDownTestSuite() { delete people_; }

    QString correspondent(const std::string& name) {
        const PublicKeyEntry entry{name, name + "@example.org", sharedKey_};
        const QString path = home.path(QString::fromStdString(name + ".pkey"));
        saveKeyFile(toPath(path), publicKeyText(entry));
        return path;
    }
    // The entry that the file made by correspondent(name) should become once it is added; the
    // tests compare listedEntries() and the store against it.
    static PublicKeyEntry entryOf(const std::string& name) {
        return {name, name + "@example.org", sharedKey_};
    }

    void add(const QString& path) {
        fileDialogs->opens.push_back(path);
        QTest::mouseClick(window->addButton, Qt::LeftButton);
    }

    // Reads the first three cells of row r. A missing item reads as an empty string, so a short
    // row compares unequal instead of dereferencing null.
    std::vector<QString> row(int r) const {
        std::vector<QString> cells;
        for (int column = 0; column < 3; ++column) {
            const QTableWidgetItem* item = window->keysTable->item(r, column);
            cells.push_back(item != nullptr ? item->text() : QString());
        }
        return cells;
    }

    // These are inline statics, so SetUpTestSuite fills them once and every test of the suite sees
    // the same key.
    static inline QTemporaryDir* people_ = nullptr;
    static inline std::string sharedKey_;
};

// Each of the four cases opens one panel in one language and checks the window state before
// closing it, so the next case starts from a hidden window.
TEST_F(KeyWindowTest, EachOpeningShowsOnePanelCentredUnderItsCaptionInEitherLanguage) {
    const struct {
        void (KeyWindow::*open)();
        Language language;
        QFrame* KeyWindow::*panel;
        QString caption;
    } cases[] = {
        {&KeyWindow::showKeyList, Language::English, &KeyWindow::listPanel,
         QStringLiteral("Public keys")},
        {&KeyWindow::showKeyCreation, Language::English, &KeyWindow::creationPanel,
         QStringLiteral("Create public/private keys")},
        {&KeyWindow::showKeyList, Language::French, &KeyWindow::listPanel,
         QStringLiteral("Clefs publiques")},
        {&KeyWindow::showKeyCreation, Language::French, &KeyWindow::creationPanel,
         QString::fromUtf8("Créer clefs publique/privée")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        window->setLanguage(c.language);
        (window.get()->*c.open)();
        EXPECT_TRUE(window->isVisible());
        // Both panels open as a non-modal tool window; only the password prompt is modal (see
        // PromptTest).
        EXPECT_FALSE(window->isModal());
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
        EXPECT_EQ(window->windowTitle(), c.caption);
        // Exactly one of the three panels is visible: the case's own panel. The prompt panel stays
        // hidden on either opening.
        for (QFrame* panel : {window->listPanel, window->creationPanel, window->promptPanel}) {
            EXPECT_EQ(panel->isVisible(), panel == window.get()->*c.panel)
                << panel->objectName().toStdString();
        }
        // The exact size is the same for both panels and both languages.
        EXPECT_EQ(window->size(), QSize(457, 337));
        const QPoint offCentre =
            window->frameGeometry().center() - window->screen()->availableGeometry().center();
        // A tolerance of 2 in Manhattan length allows a pixel of rounding on each axis when the
        // size or the screen is odd.
        EXPECT_LE(offCentre.manhattanLength(), 2);
        // CREATE KEY is the default button only on the creation panel, so Enter does nothing
        // special on the list.
        EXPECT_EQ(window->createButton->isDefault(), c.panel == &KeyWindow::creationPanel);
        window->close();
        EXPECT_FALSE(window->isVisible());
    }
}

// The last three rows keep the same text in both languages, which checks that the switch leaves
// them alone.
TEST_F(KeyWindowTest, TheLanguageSwitchSetsTheTableOfTexts) {
    const struct {
        QWidget* control;
        QString english;
        QString french;
    } texts[] = {
        {window->createButton, QStringLiteral("CREATE KEY"), QStringLiteral("CREER CLEF")},
        {window->nameGroup, QStringLiteral("Name"), QStringLiteral("Nom")},
        {window->emailGroup, QStringLiteral("E-mail adress"), QStringLiteral("Adresse e-mail")},
        {window->passwordGroup, QStringLiteral("Password"), QStringLiteral("Mot de passe")},
        {window->confirmPasswordGroup, QStringLiteral("Confirm the password"),
         QStringLiteral("Confirmez le mot de passe")},
        {window->hidePasswordCheck, QStringLiteral("Hide the password"),
         QStringLiteral("Cacher le mot de passe")},
        {window->promptLabel, QStringLiteral("Enter your password:"),
         QStringLiteral("Entrez votre mot de passe:")},
        {window->promptHidePasswordCheck, QStringLiteral("Hide the password"),
         QStringLiteral("Cacher le mot de passe")},
        {window->cancelButton, QStringLiteral("Cancel"), QStringLiteral("Annuler")},
        // Not switched.
        {window->addButton, QStringLiteral("Add"), QStringLiteral("Add")},
        {window->deleteButton, QStringLiteral("Delete"), QStringLiteral("Delete")},
        {window->okButton, QStringLiteral("OK"), QStringLiteral("OK")},
    };
    // Reads the caption each kind of control shows: a button's text, a group box's title,
    // otherwise a label's text.
    const auto shown = [](QWidget* control) {
        if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
        if (auto* box = qobject_cast<QGroupBox*>(control)) return box->title();
        return qobject_cast<QLabel*>(control)->text();
    };
    const auto header = [this] {
        QStringList labels;
        for (int column = 0; column < 3; ++column) {
            labels << window->keysTable->horizontalHeaderItem(column)->text();
        }
        return labels;
    };
    // Before any switch the header is in English.
    EXPECT_EQ(header(), QStringList({"Name", "E-mail", "Key"}));
    // French comes first, so the English pass proves the switch back rather than the window's
    // starting texts.
    for (const Language language : {Language::French, Language::English}) {
        window->setLanguage(language);
        for (const auto& t : texts) {
            const bool inEnglish = language == Language::English;
            EXPECT_EQ(shown(t.control), inEnglish ? t.english : t.french)
                << t.control->objectName().toStdString();
        }
        // Opening says "Public", saving "Publique".
        window->onAddClicked();
        EXPECT_EQ(fileDialogs->openFilter, language == Language::English
                                               ? QStringLiteral("Public Key File|*.pkey")
                                               : QStringLiteral("Fichier Clef Public|*.pkey"));
        EXPECT_EQ(header(), language == Language::English ? QStringList({"Name", "E-mail", "Key"})
                                                          : QStringList({"Nom", "E-mail", "Clef"}));
    }
}

// Each case passes every check that the case before it failed, so the list fixes the order of the
// checks: name, e-mail present, e-mail form, password length, then the characters that cannot be
// stored.
TEST_F(KeyWindowTest, CreateKeyChecksRunInOrderAndWriteNothingUntilTheyPass) {
    const struct {
        const char* name;
        const char* email;
        const char* password;
        QString error;
    } cases[] = {
        {"", "", "", QStringLiteral("You must enter a name")},
        {"Alice", "", "12345", QStringLiteral("You must enter an e-mail adress")},
        {"Alice", "alice.example.org", "123456", QStringLiteral("Your e-mail adress is not valid")},
        {"Alice", "alice@example.org", "12345",
         QStringLiteral("Your password must be over 6 characters")},
        // A character that cannot be stored is reported once the other checks pass.
        {"Alice 中", "alice@example.org", "12345",
         QStringLiteral("Your password must be over 6 characters")},
        {"Alice 中", "alice@example.org", "123456",
         QString::fromUtf8(
             "A name or e-mail adress cannot hold the character U+4E2D '中' at line 1, column 7")},
        {"Alice", "alice@example.org", "secret中",
         QStringLiteral("Your password holds a character that Windows-1252 cannot store")},
    };
    window->showKeyCreation();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        // The record is cleared for each case, so the size of 1 counts only the dialogs of this
        // click.
        dialogs->shown.clear();
        window->nameEdit->setText(QString::fromUtf8(c.name));
        window->emailEdit->setText(QString::fromUtf8(c.email));
        window->passwordEdit->setText(QString::fromUtf8(c.password));
        // The confirmation always equals the password, so the mismatch check never decides these
        // cases.
        window->confirmPasswordEdit->setText(QString::fromUtf8(c.password));
        QTest::mouseClick(window->createButton, Qt::LeftButton);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].kind, ShownDialog::Kind::Error);
        EXPECT_EQ(dialogs->shown[0].text, c.error);
        // The personal keys folder is never even created, which shows a refused creation writes
        // nothing.
        EXPECT_FALSE(std::filesystem::exists(files.personalKeys));
        EXPECT_TRUE(window->isVisible());
    }
    // The field limits match the password caption's "/80" count and the prompt field's 80.
    EXPECT_EQ(window->nameEdit->maxLength(), 100);
    EXPECT_EQ(window->emailEdit->maxLength(), 100);
    EXPECT_EQ(window->passwordEdit->maxLength(), 80);
    EXPECT_EQ(window->confirmPasswordEdit->maxLength(), 80);
}

// The name "A" and the e-mail "@" pass every check, so this is the smallest owner the form
// accepts.
TEST_F(KeyWindowTest, CreateKeyWithTheSmallestOwnerWritesThePairAndRemembersTheOwner) {
    window->showKeyCreation();
    EXPECT_TRUE(window->nameEdit->text().isEmpty());
    // Opening the creation panel writes Password2 as 0 when it is missing; after a successful
    // creation with the box checked it reads 1.
    EXPECT_EQ(setting("Password2"), QVariant(0));  // written when missing
    QTest::keyClicks(window->nameEdit, QStringLiteral("A"));
    QTest::keyClicks(window->emailEdit, QStringLiteral("@"));
    // The hide box is checked before typing, and both password fields follow it.
    QTest::mouseClick(window->hidePasswordCheck, Qt::LeftButton);
    QTest::keyClicks(window->passwordEdit, QStringLiteral("123456"));
    QTest::keyClicks(window->confirmPasswordEdit, QStringLiteral("123456"));
    for (QLineEdit* password : {window->passwordEdit, window->confirmPasswordEdit}) {
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(
            password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password),
            0xA4);
    }
    // Enter is pressed in a field that is not the default button, relying on CREATE KEY being the
    // default on this panel.
    QTest::keyClick(window->emailEdit, Qt::Key_Return);  // Enter in any field presses CREATE KEY

    // The streamed message is built only when the assertion fails, so front() is read only when
    // there is at least one error.
    ASSERT_TRUE(errors().empty()) << errors().front().toStdString();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, ShownDialog::Kind::Information);
    EXPECT_EQ(dialogs->shown[0].text,
              QStringLiteral("Your public and private keys are now created"));
    // After success the window closes and both password fields are emptied, while the owner is
    // stored under Name and E-mail.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(readPublicKeyFile(files.publicKey).name, "A");
    // The secret key file is parsed back to show the e-mail reached it and not only the public
    // file.
    EXPECT_EQ(parseRecipe(*loadKeyFile(files.secretKey))->email, "@");
    EXPECT_TRUE(window->passwordEdit->text().isEmpty());
    EXPECT_TRUE(window->confirmPasswordEdit->text().isEmpty());
    EXPECT_EQ(setting("Name"), QVariant(QStringLiteral("A")));
    EXPECT_EQ(setting("E-mail"), QVariant(QStringLiteral("@")));
    EXPECT_EQ(setting("Password2"), QVariant(1));

    // The next opening offers the owner again, with the password hidden.
    window->nameEdit->clear();
    window->hidePasswordCheck->setChecked(false);
    window->showKeyCreation();
    EXPECT_EQ(window->nameEdit->text(), QStringLiteral("A"));
    EXPECT_EQ(window->emailEdit->text(), QStringLiteral("@"));
    EXPECT_TRUE(window->hidePasswordCheck->isChecked());
    EXPECT_EQ(window->passwordEdit->echoMode(), QLineEdit::Password);
}

// The comparison is exact: a change of letter case, an empty confirmation and a trailing space
// each count as different.
TEST_F(KeyWindowTest, CreationTakesThePasswordTwiceAndRefusesTwoThatDiffer) {
    const struct {
        Language language;
        const char* password;
        const char* confirmation;
        const char* error;
    } cases[] = {
        {Language::English, "secret1", "secret2",
         "The password and its confirmation are not the same"},
        {Language::French, "secret1", "Secret1",
         "Le mot de passe et sa confirmation ne sont pas identiques"},
        {Language::English, "secret1", "", "The password and its confirmation are not the same"},
        {Language::English, "secret1", "secret1 ",
         "The password and its confirmation are not the same"},
        // The password's own checks come first.
        {Language::English, "12345", "54321", "Your password must be over 6 characters"},
    };
    window->showKeyCreation();
    window->nameEdit->setText(QStringLiteral("Alice"));
    window->emailEdit->setText(QStringLiteral("alice@example.org"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // The language is switched per case, so the refusal text follows the current language.
        window->setLanguage(c.language);
        dialogs->shown.clear();
        window->passwordEdit->setText(QString::fromUtf8(c.password));
        window->confirmPasswordEdit->setText(QString::fromUtf8(c.confirmation));
        QTest::mouseClick(window->createButton, Qt::LeftButton);
        // errors() must hold exactly this one message, in that language.
        EXPECT_EQ(errors(), std::vector<QString>{QString::fromUtf8(c.error)});
        EXPECT_EQ(dialogs->shown.size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(files.personalKeys));
        EXPECT_TRUE(window->isVisible());
        // After a refusal the typed password stays in its field, so the user can correct only the
        // confirmation.
        EXPECT_EQ(window->passwordEdit->text(), QString::fromUtf8(c.password));
    }

    // Typed twice alike, the pair is made.
    dialogs->shown.clear();
    window->passwordEdit->setText(QStringLiteral("secret1"));
    window->confirmPasswordEdit->clear();
    QTest::keyClicks(window->confirmPasswordEdit, QStringLiteral("secret1"));
    QTest::keyClick(window->confirmPasswordEdit, Qt::Key_Return);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(readPublicKeyFile(files.publicKey).name, "Alice");
}

TEST_F(KeyWindowTest, CreatingOverAnExistingPairAsksFirstNamingItsOwner) {
    // createKeyPair leaves two files in the personal keys folder, the count checked after the
    // refusal below.
    testing::createKeyPair(files, "Alice", "alice@example.org", "secret1");
    const QByteArray secretBefore = test::readAll(fromPath(files.secretKey));
    const QByteArray publicBefore = test::readAll(fromPath(files.publicKey));
    window->showKeyCreation();
    window->nameEdit->setText(QStringLiteral("Bob"));
    window->emailEdit->setText(QStringLiteral("bob@example.org"));
    window->passwordEdit->setText(QStringLiteral("secret2"));
    window->confirmPasswordEdit->setText(QStringLiteral("secret2"));
    // The question names the current owner, read from the existing pair, and not the owner being
    // typed.
    const QString question = QStringLiteral(
        "You already have a key pair (Alice <alice@example.org>).\nReplace it with a new one? The "
        "former "
        "pair is kept as a backup in the folder \"Personal Keys\".");

    // When the answer is No, both files keep their bytes and no backup appears, so the folder
    // still holds two entries.
    dialogs->nextAnswer = false;
    QTest::mouseClick(window->createButton, Qt::LeftButton);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, ShownDialog::Kind::Confirmation);
    EXPECT_EQ(dialogs->shown[0].text, question);
    EXPECT_EQ(test::readAll(fromPath(files.secretKey)), secretBefore);
    EXPECT_EQ(test::readAll(fromPath(files.publicKey)), publicBefore);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.personalKeys), {}), 2);
    EXPECT_TRUE(window->isVisible());

    dialogs->nextAnswer = true;
    QTest::mouseClick(window->createButton, Qt::LeftButton);
    // The record was not cleared, so it holds three dialogs: the first question at [0], the second
    // at [1], and the success message at [2].
    ASSERT_EQ(dialogs->shown.size(), 3u);
    EXPECT_EQ(dialogs->shown[2].text,
              QStringLiteral("Your public and private keys are now created"));
    EXPECT_EQ(readPublicKeyFile(files.publicKey).name, "Bob");
    // Replacing the pair moves the former files to ".bak" copies byte for byte before the new pair
    // is written.
    EXPECT_EQ(test::readAll(fromPath(files.secretKey) + QStringLiteral(".bak")), secretBefore);
    EXPECT_EQ(test::readAll(fromPath(files.publicKey) + QStringLiteral(".bak")), publicBefore);
}

// While text is typed, the caption gains a count against the 80-character limit: "1/80 character"
// for one character and "characters" otherwise. Caps Lock adds "[MAJ]" before the count.
TEST_F(KeyWindowTest, PasswordCaptionsCountAndShowCapsLock) {
    const struct {
        Language language;
        bool caps;
        const char* typed;
        const char* caption;
    } cases[] = {
        {Language::English, false, "", "Password"},
        {Language::English, false, "x", "Password ~ 1/80 character"},
        {Language::English, false, "123456789012", "Password ~ 12/80 characters"},
        {Language::English, true, "", "Password [MAJ]"},
        {Language::English, true, "ab", "Password [MAJ] ~ 2/80 characters"},
        {Language::French, false, "1234567", "Mot de passe ~ 7/80 characters"},
        {Language::French, true, "", "Mot de passe [MAJ]"},
    };
    for (const auto& c : cases) {
        window->setLanguage(c.language);
        *capsLock = c.caps;
        // Setting other text first makes the case's text a real change, even when it equals what
        // the field already held, so the caption is rebuilt from it.
        window->passwordEdit->setText(QStringLiteral("something else"));
        window->passwordEdit->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(window->passwordGroup->title(), QString::fromUtf8(c.caption));
    }

    // Caps Lock itself sets the plain captions, without the count.
    const struct {
        Language language;
        bool on;
        const char* group;
        const char* label;
    } changes[] = {
        {Language::English, true, "Password [MAJ]", "Enter your password: [MAJ]"},
        {Language::English, false, "Password", "Enter your password:"},
        {Language::French, true, "Mot de passe [MAJ]", "Entrez votre mot de passe: [MAJ]"},
        {Language::French, false, "Mot de passe", "Entrez votre mot de passe:"},
    };
    // A Caps Lock change rebuilds both the creation group's title and the prompt label, each
    // without any count.
    for (const auto& c : changes) {
        window->setLanguage(c.language);
        window->onCapsLockChanged(c.on);
        EXPECT_EQ(window->passwordGroup->title(), QString::fromUtf8(c.group));
        EXPECT_EQ(window->promptLabel->text(), QString::fromUtf8(c.label));
    }
}

// Without a key pair, export reports an error and never opens the save dialog, so no proposed name
// is recorded.
TEST_F(KeyWindowTest, ExportCopiesThePublicKeyUnderAPkeyNameAskingBeforeReplacing) {
    window->exportPublicKey();
    EXPECT_EQ(errors(), std::vector<QString>{QStringLiteral("You have no key created")});
    EXPECT_TRUE(fileDialogs->proposed.isEmpty()) << "no save dialog without a key";

    testing::createKeyPair(files, "Alice Martin", "alice@example.org", "secret1");
    const QByteArray publicKey = test::readAll(fromPath(files.publicKey));
    // The save dialog answers "friend.txt", and the export appends ".pkey" because that is not the
    // file's extension.
    const QString written = home.path(QStringLiteral("friend.txt.pkey"));
    // Clears the record, sets the reply to any overwrite question, queues the save dialog's
    // answer, then exports.
    const auto exportTo = [this](const char* name, bool answer) {
        dialogs->shown.clear();
        dialogs->nextAnswer = answer;
        fileDialogs->saves.push_back(home.path(QString::fromLatin1(name)));
        window->exportPublicKey();
    };

    exportTo("friend.txt", true);
    // The proposed file name is the owner's name with the pkey extension, spaces kept.
    EXPECT_EQ(fileDialogs->proposed, QStringLiteral("Alice Martin.pkey"));
    EXPECT_EQ(fileDialogs->suffix, QStringLiteral("pkey"));
    EXPECT_EQ(fileDialogs->saveFilter, QStringLiteral("Public Key File|*.pkey"));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, ShownDialog::Kind::Information);
    EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Your public key was exported"));
    EXPECT_EQ(test::readAll(written), publicKey);
    // The copy keeps the key file's modification time as well as its bytes.
    EXPECT_EQ(QFileInfo(written).lastModified(),
              QFileInfo(fromPath(files.publicKey)).lastModified());

    // Replacing asks, naming the file the key would be written to.
    QFile changed(written);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write("mine");
    changed.close();
    exportTo("friend.txt", false);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, ShownDialog::Kind::Confirmation);
    // The question names the full target path, with the ".pkey" that was appended.
    EXPECT_EQ(
        dialogs->shown[0].text,
        QStringLiteral("The file %1 already exists.\nDo you want to replace it?").arg(written));
    EXPECT_EQ(test::readAll(written), QByteArray("mine"));
    // "friend.PKEY" is written under that name, with no second extension appended.
    exportTo("friend.PKEY", true);  // the extension is taken in any letter case
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("Your public key was exported"));
    EXPECT_EQ(test::readAll(home.path(QStringLiteral("friend.PKEY"))), publicKey);

    dialogs->shown.clear();
    window->exportPublicKey();  // cancelled
    EXPECT_TRUE(dialogs->shown.empty());

    // The key is removed after a save path is chosen, so the source-missing error shows and
    // neither the bare name nor the ".pkey" name is created.
    std::filesystem::remove(files.publicKey);
    exportTo("other", true);
    EXPECT_EQ(errors(), std::vector<QString>{english(texts::exportSourceMissing)});
    EXPECT_FALSE(QFileInfo::exists(home.path(QStringLiteral("other.pkey"))));
    EXPECT_FALSE(QFileInfo::exists(home.path(QStringLiteral("other"))));
}

// Three adds show three "archived" messages and emit storeChanged three times; the store file
// always matches the listed entries.
TEST_F(KeyListTest, AddAppendsEntriesAndDeleteClosesTheGapInOrder) {
    window->showKeyList();
    QSignalSpy changes(window.get(), &KeyWindow::storeChanged);
    for (const char* name : {"Ann", "Bob", "Cid"}) {
        add(correspondent(name));
    }
    ASSERT_TRUE(errors().empty()) << errors().front().toStdString();
    EXPECT_EQ(dialogs->shown.size(), 3u);
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("The new public key is archived"));
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(window->listedEntries(),
              (std::vector{entryOf("Ann"), entryOf("Bob"), entryOf("Cid")}));
    EXPECT_EQ(window->keysTable->rowCount(), 3);
    const QString key = QString::fromStdString(sharedKey_);
    // The e-mail keeps the name's capital letter because correspondent() builds it as name +
    // "@example.org".
    EXPECT_EQ(row(1), (std::vector<QString>{"Bob", "Bob@example.org", key}));
    EXPECT_EQ(loadKeyStore(files.store), window->listedEntries());

    // Deleting row 1 moves Cid up into it, leaves Cid selected, and emits storeChanged a fourth
    // time.
    window->keysTable->selectRow(1);
    QTest::mouseClick(window->deleteButton, Qt::LeftButton);
    EXPECT_EQ(window->listedEntries(), (std::vector{entryOf("Ann"), entryOf("Cid")}));
    EXPECT_EQ(row(1)[0], QStringLiteral("Cid"));
    EXPECT_EQ(window->keysTable->rowCount(), 2);
    EXPECT_EQ(loadKeyStore(files.store), window->listedEntries());
    EXPECT_EQ(window->selectedEntry(), entryOf("Cid"));
    EXPECT_EQ(changes.count(), 4);

    // With no selection, Delete neither asks nor changes anything, so the signal count stays at 4.
    window->keysTable->clearSelection();  // nothing to delete, nothing asked
    QTest::mouseClick(window->deleteButton, Qt::LeftButton);
    EXPECT_EQ(window->listedEntries().size(), 2u);
    EXPECT_EQ(changes.count(), 4);

    // Deleting the last two entries removes the store file rather than leaving it empty.
    for (int i = 0; i < 2; ++i) {
        window->keysTable->selectRow(0);
        QTest::mouseClick(window->deleteButton, Qt::LeftButton);
    }
    EXPECT_FALSE(std::filesystem::exists(files.store));
    EXPECT_EQ(window->keysTable->rowCount(), 0);
    EXPECT_EQ(shownTexts(ShownDialog::Kind::Confirmation).size(), 3u);
    // The six dialogs are the three "archived" messages and the three delete questions; no message
    // follows a deletion.
    EXPECT_EQ(dialogs->shown.size(), 6u) << "deleting asks and reports nothing";
}

// When the answer is No, the store keeps its exact bytes and Bob stays listed and selected, in
// either language.
TEST_F(KeyListTest, DeletingAsksFirstNamingTheEntryAndNoKeepsIt) {
    add(correspondent("Ann"));
    add(correspondent("Bob"));
    const QByteArray stored = test::readAll(fromPath(files.store));
    const struct {
        Language language;
        const char* question;
    } cases[] = {
        {Language::English, "Delete the public key of Bob <Bob@example.org>?"},
        {Language::French, "Supprimer la clef publique de Bob <Bob@example.org> ?"},
    };
    dialogs->nextAnswer = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        window->setLanguage(c.language);
        dialogs->shown.clear();
        window->keysTable->selectRow(1);
        QTest::mouseClick(window->deleteButton, Qt::LeftButton);
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].kind, ShownDialog::Kind::Confirmation);
        EXPECT_TRUE(dialogs->shown[0].text.startsWith(QString::fromUtf8(c.question)))
            << dialogs->shown[0].text.toStdString();
        EXPECT_EQ(test::readAll(fromPath(files.store)), stored);
        EXPECT_EQ(window->listedEntries(), (std::vector{entryOf("Ann"), entryOf("Bob")}));
        EXPECT_EQ(window->selectedEntry(), entryOf("Bob"));
    }

    // Row 1 is still selected from the loop, so this click deletes Bob.
    dialogs->nextAnswer = true;
    QTest::mouseClick(window->deleteButton, Qt::LeftButton);
    EXPECT_EQ(loadKeyStore(files.store), std::vector{entryOf("Ann")});
}

// Adding the same file again is refused with an error, and the store file keeps its bytes.
TEST_F(KeyListTest, TheSameKeyFileTwiceIsRefusedAndTheStoreKept) {
    const QString ann = correspondent("Ann");
    add(ann);
    const QByteArray stored = test::readAll(fromPath(files.store));
    add(ann);
    EXPECT_EQ(errors(), std::vector<QString>{QStringLiteral("This public key is already entered")});
    EXPECT_EQ(test::readAll(fromPath(files.store)), stored);
    EXPECT_EQ(window->listedEntries().size(), 1u);
}

// Each file is refused with the error of its own fault, and the store is never created. startsWith
// allows text that the message may add after its table wording.
TEST_F(KeyListTest, FilesThatHoldNoPublicKeyAreRefusedWithTheirError) {
    const auto write = [this](const char* name, const QByteArray& bytes) {
        QFile file(home.path(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // saveKeyFile writes the lines as given, here CRLF-separated: two lines, and three with a key
    // that is not valid.
    const QString twoLines = home.path(QStringLiteral("two.pkey"));
    saveKeyFile(toPath(twoLines), "Ann\r\nann@example.org");
    const QString badKey = home.path(QStringLiteral("bad.pkey"));
    saveKeyFile(toPath(badKey), "Ann\r\nann@example.org\r\n0123456789ABCDEF");
    const struct {
        QString file;
        BilingualText error;
    } cases[] = {
        {write("text.pkey", "not a key file"), texts::publicKeyFileUnreadable},
        {write("empty.pkey", ""), texts::publicKeyFileUnreadable},
        {home.path(QStringLiteral("missing.pkey")), texts::publicKeyFileMissing},
        {twoLines, texts::publicKeyFileIncomplete},
        {badKey, texts::publicKeyInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        dialogs->shown.clear();
        add(c.file);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_TRUE(errors()[0].startsWith(english(c.error))) << errors()[0].toStdString();
        EXPECT_EQ(dialogs->shown.size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(files.store));
    }
}

// Cid's key is the shared key reversed, so its row can be told from Ann's. The text between them
// is the nameless ghost record.
TEST_F(KeyListTest, ANamelessEntryInTheStoreShiftsNoLaterEntry) {
    const PublicKeyEntry ann = entryOf("Ann");
    const PublicKeyEntry cid{"Cid", "cid@example.org",
                             std::string(sharedKey_.rbegin(), sharedKey_.rend())};
    std::filesystem::create_directories(files.folder);
    saveKeyFile(files.store, storeText({ann}) + "\r\nghost@example.org\r\n" + sharedKey_ + "\r\n" +
                                 storeText({cid}));
    window->showKeyList();
    EXPECT_EQ(window->listedEntries(), (std::vector{ann, cid}));
    // Cid's key lands in its own row, which shows the nameless record's lines did not shift Cid's
    // fields.
    EXPECT_EQ(row(1)[2], QString::fromStdString(cid.key));

    window->keysTable->selectRow(1);
    QTest::mouseClick(window->deleteButton, Qt::LeftButton);
    EXPECT_TRUE(errors().empty());
    // After Cid is deleted, reading the store back gives only Ann, with no error shown.
    EXPECT_EQ(loadKeyStore(files.store), std::vector{ann});
}

// The store is given bytes that do not parse as a store: opening the list reports them and shows
// no rows.
TEST_F(KeyListTest, ADamagedStoreIsReportedAndNeverWrittenOver) {
    std::filesystem::create_directories(files.folder);
    QFile damaged(fromPath(files.store));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("262A00FF");
    damaged.close();
    window->showKeyList();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_TRUE(errors()[0].startsWith(english(texts::keyStoreCorrupt)));
    EXPECT_EQ(window->keysTable->rowCount(), 0);

    // Adding to the damaged store reports the same error again and leaves its bytes untouched.
    add(correspondent("Ann"));
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_TRUE(errors()[1].startsWith(english(texts::keyStoreCorrupt)));
    EXPECT_EQ(test::readAll(fromPath(files.store)), QByteArray("262A00FF"));
}

TEST_F(KeyListTest, TheListFollowsTheStoreWhenTheWindowIsActivated) {
    window->showKeyList();
    add(correspondent("Ann"));
    window->keysTable->selectRow(0);
    // The store is changed behind the window, and activation reloads the list while keeping Ann
    // selected.
    importPublicKey(toPath(correspondent("Bob")), files.store);  // as a second start does
    window->onActivated();
    EXPECT_EQ(window->listedEntries(), (std::vector{entryOf("Ann"), entryOf("Bob")}));
    EXPECT_EQ(window->selectedEntry(), entryOf("Ann"));
}

// The key pair is made once per suite and copied into each test's folder, so a test may delete or
// replace its copy.
class PromptTest : public KeyWindowTest {
protected:
    static void SetUpTestSuite() {
        keys_ = new QTemporaryDir;
        testing::createKeyPair(KeyFiles(toPath(keys_->path())), "Alice", "alice@example.org",
                               "secret1");
    }
    static void TearDownTestSuite() { delete keys_; }

    void SetUp() override {
        KeyWindowTest::SetUp();
        std::filesystem::copy(toPath(keys_->path()), files.folder,
                              std::filesystem::copy_options::recursive);
    }

    // The pass phrase that the stored pair gives for password, computed by confirmPassword; it is
    // compared with what askPassPhrase returns.
    std::string passPhraseOf(const char* password) const {
        return std::string(quillmark::confirmPassword(password, files).view());
    }

    static inline QTemporaryDir* keys_ = nullptr;
};

// A wrong password is still confirmed, since the prompt checks nothing; the callback checks the
// prompt's state while it is up.
TEST_F(PromptTest, OkAndEnterConfirmTheTypedPasswordCancelAndEscapeConfirmNothing) {
    const struct {
        PromptAnswer answer;
        const char* password;
        bool confirmed;
    } cases[] = {
        {PromptAnswer::ClickOk, "secret1", true},
        {PromptAnswer::PressEnter, "secret1", true},
        {PromptAnswer::ClickOk, "wrong12", true},  // checked later, by the message's archive
        {PromptAnswer::ClickCancel, "secret1", false},
        {PromptAnswer::PressEscape, "secret1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        test::answerPrompt(*window, QString::fromLatin1(c.password), c.answer, [this] {
            EXPECT_TRUE(window->isModal());
            EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
            EXPECT_FALSE(window->listPanel->isVisible());
            EXPECT_FALSE(window->creationPanel->isVisible());
            EXPECT_TRUE(window->promptPanel->isVisible());
            EXPECT_EQ(window->size(), window->promptPanel->size());
            const QPoint offCentre =
                window->frameGeometry().center() - window->screen()->availableGeometry().center();
            EXPECT_LE(offCentre.manhattanLength(), 2);
            EXPECT_TRUE(window->okButton->isDefault());
            EXPECT_TRUE(window->promptEdit->text().isEmpty());
            EXPECT_EQ(window->promptEdit->maxLength(), 80);
        });
        // After each answer the prompt is hidden, its field is emptied, and privateKeyMissing
        // stays 0 while the private key exists.
        const std::optional<SecretText> passPhrase = window->askPassPhrase();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->privateKeyMissing, 0);
        EXPECT_TRUE(window->promptEdit->text().isEmpty());
        ASSERT_EQ(passPhrase.has_value(), c.confirmed);
        if (c.confirmed) {
            EXPECT_EQ(passPhrase->view(), passPhraseOf(c.password));
        }
    }
    // The two passwords give different pass phrases, so the equality checks above could not pass
    // by accident.
    EXPECT_NE(passPhraseOf("secret1"), passPhraseOf("wrong12"));
    // No case shows a message box.
    EXPECT_TRUE(dialogs->shown.empty());
}

// Once the private key is removed, the prompt returns nothing, sets the flag to 1 and shows its
// error once.
TEST_F(PromptTest, WithoutAPrivateKeyItsErrorShowsOnceAndThePromptCloses) {
    std::filesystem::remove(files.secretKey);
    test::answerPrompt(*window, QStringLiteral("secret1"));
    EXPECT_FALSE(window->askPassPhrase().has_value());
    EXPECT_EQ(window->privateKeyMissing, 1);
    EXPECT_EQ(errors(),
              std::vector<QString>{QStringLiteral(
                  "Your private key is abstent or corrupted\nYou must create a new key pair")});
    EXPECT_FALSE(window->isVisible());

    // The next confirmed prompt clears the flag.
    testing::createKeyPair(files, "Alice", "alice@example.org", "secret1");
    test::answerPrompt(*window, QStringLiteral("secret1"));
    EXPECT_TRUE(window->askPassPhrase().has_value());
    EXPECT_EQ(window->privateKeyMissing, 0);
}

// Password3 is written as 0 when the prompt first shows; clicking the box while the prompt is up
// stores 1.
TEST_F(PromptTest, HideThePasswordIsRememberedAndTheFieldStartsEmpty) {
    EXPECT_FALSE(setting("Password3").isValid());
    test::answerPrompt(*window, QStringLiteral("secret1"), PromptAnswer::ClickCancel, [this] {
        EXPECT_EQ(setting("Password3"), QVariant(0));  // written when missing
        EXPECT_EQ(window->promptEdit->echoMode(), QLineEdit::Normal);
        QTest::mouseClick(window->promptHidePasswordCheck, Qt::LeftButton);
    });
    window->askPassPhrase();
    EXPECT_EQ(setting("Password3"), QVariant(1));

    // The box is unchecked and 1 is written directly, so the check below can only come from the
    // stored setting.
    window->promptHidePasswordCheck->setChecked(false);  // as another run would start
    SettingsStore().write(settings::password3, 1);
    test::answerPrompt(*window, QStringLiteral("secret1"), PromptAnswer::ClickOk, [this] {
        EXPECT_TRUE(window->promptHidePasswordCheck->isChecked());
        EXPECT_EQ(window->promptEdit->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(window->promptEdit->text().isEmpty());
    });
    EXPECT_TRUE(window->askPassPhrase().has_value());
}

// The prompt takes the window over, and the next list opening restores the non-modal tool window
// at the panel's size.
TEST_F(PromptTest, AnOpenListGivesWayToThePromptAndOpensAgainOnTheList) {
    window->showKeyList();
    test::answerPrompt(*window, QStringLiteral("secret1"));
    EXPECT_TRUE(window->askPassPhrase().has_value());
    window->showKeyList();
    EXPECT_TRUE(window->listPanel->isVisible());
    EXPECT_FALSE(window->promptPanel->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(window->size(), QSize(457, 337));
}

}  // namespace
}  // namespace quillmark
