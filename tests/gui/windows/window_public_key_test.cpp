/*
 * Runs the public-key path end to end through the GUI. Each user gets a main window and a key
 * window over a folder of their own, creates or imports key pairs, and hides a message for a
 * recipient chosen from a list read from the key store. Recording fakes drive the dialogs: a
 * queued file name answers the next open or save dialog, and answerPrompt answers the key window's
 * password prompt. The tests check that only the right password opens a message and that the
 * recipient list follows additions, deletions, and damaged or nameless store entries. They also
 * check that the key window follows Caps Lock and the language.
 */
#include <QFileInfo>
#include <QRegularExpression>
#include <QTableWidget>

#include "key_window_fixture.h"
#include "keys/key_store.h"
#include "message/public_key_pipeline.h"
#include "platform/lock_key_watcher.h"
#include "texts/messages.h"
#include "window_fixture.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

using test::PromptAnswer;
using test::ShownDialog;

// Two lines with non-ASCII characters, so the round trip checks both the line break typed with
// Return and the UTF-8 text.
const QString kMessage = QString::fromUtf8("Rendez-vous au café\nà midi ¤");

QString english(const BilingualText& text) { return qtText(text, Language::English); }

// The main window and the key window of one user, over the user's own data folder.
struct Desk {
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<KeyWindow> keys;
};

class PublicKeyTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        keys = attachKeys(*window, "bob");
    }

    // The Caps Lock callback reads the main window's watcher, so both windows see the same state.
    // The lambda holds `main` by reference, so the main window must outlive the returned key
    // window.
    std::unique_ptr<KeyWindow> attachKeys(MainWindow& main, const char* user) {
        auto made = std::make_unique<KeyWindow>(
            KeyFiles(toPath(home.path(QString::fromLatin1(user)))), dialogs, fileDialogs,
            [&main] { return main.lockKeyWatcher->capsLock(); }, &main);
        main.attachKeyWindow(*made);
        return made;
    }

    // Another user's window pair over a folder named after that user, shown so its buttons take
    // clicks; the key window shares the fixture's dialog and file-dialog fakes.
    Desk desk(const char* user) {
        Desk made{makeWindow(), nullptr};
        made.window->show();
        made.keys = attachKeys(*made.window, user);
        return made;
    }

    // The queued path answers the open-picture dialog that the Open button shows.
    static void openIn(MainWindow& main, std::shared_ptr<test::RecordingDialogs> dialogs,
                       const QString& path) {
        dialogs->pictures.push_back(path);
        QTest::mouseClick(main.openButton, Qt::LeftButton);
    }

    // Bob hides the message for the recipient at index into destination; returns the file.
    QString hideFor(int index, const QString& destination) {
        // The message is typed in two pieces with Return between them, so the line break comes
        // from a key press in the field; section 1 onward is everything after the first newline.
        open(picture);
        window->recipientCombo->setCurrentIndex(index);
        type(window->messageEdit, kMessage.section(QLatin1Char('\n'), 0, 0));
        QTest::keyClick(window->messageEdit, Qt::Key_Return);
        type(window->messageEdit, kMessage.section(QLatin1Char('\n'), 1));
        type(window->destinationEdit, destination);
        QTest::mouseClick(window->hideButton, Qt::LeftButton);
        // Only the path HIDE should have written is returned; callers check errors and the file
        // themselves.
        return home.path(destination + QStringLiteral(".jpg"));
    }

    // The .pkey of a correspondent with a real key pair in a folder of his own.
    QString correspondent(const char* name, const char* password = "secret1") {
        // The key pair is written into the correspondent's own folder, apart from Bob's, so only
        // the public key reaches Bob, through the add dialog.
        const KeyFiles files(toPath(home.path(QString::fromLatin1(name))));
        testing::createKeyPair(files, name, std::string(name) + "@example.org", password);
        return fromPath(files.publicKey);
    }

    void addToBob(const QString& publicKeyFile) {
        // The queued file name answers the open dialog that Add shows.
        fileDialogs->opens.push_back(publicKeyFile);
        QTest::mouseClick(keys->addButton, Qt::LeftButton);
    }

    QStringList recipients() const {
        QStringList items;
        for (int i = 0; i < window->recipientCombo->count(); ++i)
            items << window->recipientCombo->itemText(i);
        return items;
    }

    std::shared_ptr<test::RecordingFileDialogs> fileDialogs =
        std::make_shared<test::RecordingFileDialogs>();
    std::unique_ptr<KeyWindow> keys;
};

TEST_F(PublicKeyTest, AKeyPairMadeExportedAndAddedCarriesAMessageThatOnlyItsPasswordOpens) {
    // Alice makes her key pair and exports her public key.
    Desk alice = desk("alice");
    alice.window->createKeyAction->trigger();
    ASSERT_TRUE(alice.keys->creationPanel->isVisible());
    type(alice.keys->nameEdit, QStringLiteral("Alice"));
    type(alice.keys->emailEdit, QStringLiteral("alice@example.org"));
    type(alice.keys->passwordEdit, QStringLiteral("secret1"));
    type(alice.keys->confirmPasswordEdit, QStringLiteral("secret1"));
    QTest::mouseClick(alice.keys->createButton, Qt::LeftButton);
    const QString exported = home.path(QStringLiteral("alice.pkey"));
    // The save dialog answers a path without an extension; export adds .pkey, which is the file
    // the next check looks for.
    fileDialogs->saves.push_back(home.path(QStringLiteral("alice")));
    alice.window->exportKeyAction->trigger();
    ASSERT_TRUE(errors().empty()) << errors().front().toStdString();
    ASSERT_TRUE(QFileInfo::exists(exported));

    // Bob adds it in his key window; his recipient list follows.
    window->keysAction->trigger();
    ASSERT_TRUE(keys->listPanel->isVisible());
    addToBob(exported);
    keys->close();
    EXPECT_EQ(recipients(), QStringList{QStringLiteral("Alice - alice@example.org")});

    const QString hidden = hideFor(0, QStringLiteral("for-alice"));
    ASSERT_TRUE(errors().empty()) << errors().front().toStdString();
    const QString comment = window->messageEdit->toPlainText();
    // The comment field after HIDE must hold 64 upper-case hex digits, a newline, then a hex
    // string with the fixed prefix; left(80) keeps the failure output short.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{64}\n262A[0-9A-F]+$"))
                    .match(comment)
                    .hasMatch())
        << comment.left(80).toStdString();
    // hiddenFlag is 1 after a successful hide, and 0 after a failed one, as a later test checks.
    EXPECT_EQ(window->hiddenFlag(), 1);
    // waitForFinishTimer lets the timer run, so the last shown dialog can be checked.
    waitForFinishTimer();
    EXPECT_EQ(dialogs->shown.back().kind, ShownDialog::Kind::Information);

    // Alice shows it: a wrong password and Cancel open nothing, her own password does.
    openIn(*alice.window, dialogs, hidden);
    const struct {
        const char* password;
        PromptAnswer answer;
        QString error;
    } attempts[] = {
        {"secret2", PromptAnswer::PressEnter, QStringLiteral("Bad password")},
        {"secret1", PromptAnswer::ClickCancel, QString()},
        {"secret1", PromptAnswer::ClickOk, QString()},
    };
    // Each attempt first puts "typed" into the field, so a failure or cancel can be seen to leave
    // it untouched, and clears the recorded dialogs so only this attempt's dialogs are checked.
    for (const auto& attempt : attempts) {
        SCOPED_TRACE(attempt.password);
        dialogs->shown.clear();
        alice.window->messageEdit->setPlainText(QStringLiteral("typed"));
        // The prompt answer is queued before the click, since SHOW opens the prompt and waits in
        // it.
        test::answerPrompt(*alice.keys, QString::fromLatin1(attempt.password), attempt.answer);
        QTest::mouseClick(alice.window->showButton, Qt::LeftButton);
        if (!attempt.error.isEmpty()) {
            EXPECT_EQ(errors(), std::vector<QString>{attempt.error});
            EXPECT_EQ(alice.window->messageEdit->toPlainText(), QStringLiteral("typed"));
        } else if (attempt.answer == PromptAnswer::ClickCancel) {
            EXPECT_TRUE(dialogs->shown.empty());
            EXPECT_EQ(alice.window->messageEdit->toPlainText(), QStringLiteral("typed"));
            EXPECT_TRUE(alice.window->statusText->text().isEmpty());
            EXPECT_TRUE(alice.window->showButton->isEnabled());
        } else {
            EXPECT_TRUE(dialogs->shown.empty());
            EXPECT_EQ(alice.window->messageEdit->toPlainText(), kMessage);
            EXPECT_EQ(alice.window->statusText->text(), QStringLiteral("Decoding and show done"));
        }
    }
}

TEST_F(PublicKeyTest, WithoutAPrivateKeyItsErrorIsTheOnlyMessageAndAPictureWithoutOneAsksNothing) {
    // Ann's key pair lives in her folder and Bob holds only her public key, so Bob has no private
    // key of his own.
    addToBob(correspondent("Ann"));
    const QString hidden = hideFor(0, QStringLiteral("for-ann"));
    waitForFinishTimer();

    // Bob has no key pair: the prompt's error, and no second message.
    dialogs->shown.clear();
    open(hidden);
    test::answerPrompt(*keys, QStringLiteral("secret1"));
    QTest::mouseClick(window->showButton, Qt::LeftButton);
    EXPECT_EQ(errors(), std::vector<QString>{english(texts::privateKeyMissing)});
    EXPECT_EQ(dialogs->shown.size(), 1u);
    // SHOW is enabled again after the missing-key failure.
    EXPECT_TRUE(window->showButton->isEnabled());

    // A picture without a message says so before any password is asked.
    dialogs->shown.clear();
    open(picture);
    // A zero-delay timer also runs inside any modal loop the click starts; if the key window is
    // showing then, a password was asked, and reject closes it so the test does not hang.
    QTimer::singleShot(0, keys.get(), [this] {
        if (keys->isVisible()) {
            ADD_FAILURE() << "a password was asked";
            keys->reject();
        }
    });
    QTest::mouseClick(window->showButton, Qt::LeftButton);
    EXPECT_EQ(errors(), std::vector<QString>{QStringLiteral("There no message in this picture")});
    EXPECT_FALSE(keys->isVisible());
}

TEST_F(PublicKeyTest, ANamelessEntryOfTheStoreShiftsNoRecipient) {
    // Each correspondent gets a distinct password, so only Cid's can open the message meant for
    // Cid.
    const PublicKeyEntry ann = readPublicKeyFile(toPath(correspondent("Ann", "annpass")));
    const PublicKeyEntry cid = readPublicKeyFile(toPath(correspondent("Cid", "cidpass")));
    std::filesystem::create_directories(keys->keyFiles().folder);
    // Between Ann's and Cid's records sits one with only an e-mail line and a key line. The list
    // shows two names, and index 1 must still carry Cid's key, which the SHOW with Cid's key pair
    // below proves.
    saveKeyFile(keys->keyFiles().store, storeText({ann}) + "\r\nghost@example.org\r\n" + ann.key +
                                            "\r\n" + storeText({cid}));
    // onActivated reads the store again, as when the window becomes active.
    window->onActivated();
    ASSERT_EQ(recipients(), (QStringList{"Ann - Ann@example.org", "Cid - Cid@example.org"}));

    const QString hidden = hideFor(1, QStringLiteral("for-cid"));
    ASSERT_TRUE(errors().empty()) << errors().front().toStdString();
    waitForFinishTimer();

    // Cid's own key pair opens it.
    Desk cidDesk{makeWindow(), nullptr};
    cidDesk.window->show();
    cidDesk.keys = attachKeys(*cidDesk.window, "Cid");
    openIn(*cidDesk.window, dialogs, hidden);
    test::answerPrompt(*cidDesk.keys, QStringLiteral("cidpass"));
    QTest::mouseClick(cidDesk.window->showButton, Qt::LeftButton);
    EXPECT_EQ(cidDesk.window->messageEdit->toPlainText(), kMessage);
}

TEST_F(PublicKeyTest, DeletingTheMiddleOfThreeEntriesTheRecipientListFollowsAndKeepsTheChoice) {
    for (const char* name : {"Ann", "Bea", "Cid"}) {
        addToBob(correspondent(name));
    }
    ASSERT_EQ(recipients().size(), 3);
    window->recipientCombo->setCurrentIndex(2);
    window->keysAction->trigger();
    // Row 1 is Bea, the entry between the other two.
    keys->keysTable->selectRow(1);
    QTest::mouseClick(keys->deleteButton, Qt::LeftButton);
    EXPECT_EQ(recipients(), (QStringList{"Ann - Ann@example.org", "Cid - Cid@example.org"}));
    EXPECT_EQ(window->chosenRecipient()->name, "Cid");
    keys->close();
    // Cid moves from index 2 to index 1; the choice follows the entry, not the index number.
    EXPECT_EQ(window->recipientCombo->currentIndex(), 1);
}

TEST_F(PublicKeyTest, AHideForARecipientNoLongerStoredFailsClearlyAndWritesNothing) {
    addToBob(correspondent("Ann"));
    const QByteArray original = test::readAll(picture);
    const struct {
        const char* name;
        std::function<void()> change;
        BilingualText error;
    } cases[] = {
        {"recipient gone",
         [&] { deletePublicKey(*window->chosenRecipient(), keys->keyFiles().store); },
         texts::keyNotInStore},
        {"store damaged",
         [&] {
             // Overwriting the store with a short fragment leaves a file that cannot be read as a
             // store.
             QFile store(fromPath(keys->keyFiles().store));
             ASSERT_TRUE(store.open(QIODevice::WriteOnly));
             store.write("262A00");
         },
         texts::keyStoreCorrupt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->shown.clear();
        // The list is read before the change, so the combo still offers the recipient that the
        // change takes away.
        window->onActivated();
        window->recipientCombo->setCurrentIndex(0);
        ASSERT_TRUE(window->chosenRecipient());
        c.change();
        window->messageEdit->setPlainText(kMessage);
        open(picture);
        window->recipientCombo->setCurrentIndex(0);
        QTest::mouseClick(window->hideButton, Qt::LeftButton);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_TRUE(errors()[0].startsWith(english(c.error))) << errors()[0].toStdString();
        EXPECT_EQ(window->hiddenFlag(), 0);
        EXPECT_EQ(window->messageEdit->toPlainText(), kMessage);
        // In both cases the store now yields no entries, so the list read again after the failure
        // is empty.
        EXPECT_EQ(window->recipientCombo->count(), 0) << "the list is read again";
        EXPECT_EQ(test::readAll(picture), original);
        // Set up again for the next case.
        std::filesystem::remove(keys->keyFiles().store);
        addToBob(home.path(QStringLiteral("Ann/Personal Keys/Key.pkey")));
    }
}

TEST_F(PublicKeyTest, HideWithADamagedStoreSaysSoInsteadOfAskingForARecipient) {
    addToBob(correspondent("carol"));
    QFile store(fromPath(keys->keyFiles().store));
    ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
    store.write("not a key store");
    store.close();
    window->asymmetricRadio->click();
    window->symmetricRadio->click();
    // Choosing public-key mode reads the list again; passing through password mode makes the last
    // click a real change of mode.
    window->asymmetricRadio->click();  // the list is read again: empty
    ASSERT_EQ(window->recipientCombo->count(), 0);
    for (const Language language : {Language::English, Language::French}) {
        SCOPED_TRACE(static_cast<int>(language));
        (language == Language::French ? window->frenchFlagButton : window->englishFlagButton)
            ->click();
        dialogs->shown.clear();
        // Index -1 leaves no recipient chosen, and the damaged store must be reported instead of a
        // request to choose one.
        hideFor(-1, QStringLiteral("out"));
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_TRUE(errors()[0].startsWith(qtText(texts::keyStoreCorrupt, language)))
            << errors()[0].toStdString();
        EXPECT_FALSE(QFileInfo::exists(home.path(QStringLiteral("out.jpg"))));
        // clearAll resets the fields before the next language is tried.
        window->clearAll();
    }
}

TEST_F(PublicKeyTest, TheToolsMenuOpensTheKeyWindowWhichFollowsCapsLockAndTheLanguage) {
    for (QAction* item : {window->createKeyAction, window->exportKeyAction, window->keysAction}) {
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    }
    window->createKeyAction->trigger();
    EXPECT_EQ(keys->windowTitle(), QStringLiteral("Create public/private keys"));
    window->keysAction->trigger();
    EXPECT_EQ(keys->windowTitle(), QStringLiteral("Public keys"));

    *capsLock = true;
    // onCapsLockChanged makes the windows read the state again, and the key window marks its
    // password captions with [MAJ].
    window->onCapsLockChanged();
    EXPECT_EQ(keys->passwordGroup->title(), QStringLiteral("Password [MAJ]"));
    EXPECT_EQ(keys->promptLabel->text(), QStringLiteral("Enter your password: [MAJ]"));

    window->onFrenchFlagClicked();
    EXPECT_EQ(keys->createButton->text(), QStringLiteral("CREER CLEF"));
    EXPECT_EQ(keys->windowTitle(), QStringLiteral("Clefs publiques"));
    EXPECT_EQ(keys->keysTable->horizontalHeaderItem(2)->text(), QStringLiteral("Clef"));
    window->exportKeyAction->trigger();
    // Bob has no key pair, so export fails, and the message comes in French.
    EXPECT_EQ(errors(), std::vector<QString>{QString::fromUtf8("Vous n'avez aucune clef créée")});
}

}  // namespace
}  // namespace quillmark
