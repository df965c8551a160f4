#include <QFileInfo>
#include <QRegularExpression>
#include <QTableWidget>

#include "key_window_fixture.h"
#include "keys/key_store.h"
#include "message/public_key_pipeline.h"
#include "platform/lock_watcher.h"
#include "texts/messages.h"
#include "window_fixture.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

using test::PromptAnswer;
using test::ShownDialog;

const QString kMessage = QString::fromUtf8("Rendez-vous au café\nà midi ¤");

QString english(MessageId id) { return messageText(id, kEnglish); }

// The main window and the key window of one user, over the user's own data folder.
struct Desk {
    std::unique_ptr<TQuillmark> window;
    std::unique_ptr<TQuillmark2> keys;
};

class PublicKeyTest : public test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        keys = attachKeys(*window, "bob");
    }

    std::unique_ptr<TQuillmark2> attachKeys(TQuillmark& main, const char* user)
    {
        auto made = std::make_unique<TQuillmark2>(KeyFiles(toPath(home.path(QString::fromLatin1(user)))), dialogs,
                                                  fileDialogs, [&main] { return main.KeyState1->CapsLock(); },
                                                  &main);
        main.attachKeyWindow(*made);
        return made;
    }

    Desk desk(const char* user)
    {
        Desk made{makeWindow(), nullptr};
        made.window->show();
        made.keys = attachKeys(*made.window, user);
        return made;
    }

    static void openIn(TQuillmark& main, std::shared_ptr<test::RecordingDialogs> dialogs, const QString& path)
    {
        dialogs->pictures.push_back(path);
        QTest::mouseClick(main.Button1, Qt::LeftButton);
    }

    // Bob hides the message for the recipient at index into destination; returns the file.
    QString hideFor(int index, const QString& destination)
    {
        open(picture);
        window->ComboBox1->setCurrentIndex(index);
        type(window->Memo1, kMessage.section(QLatin1Char('\n'), 0, 0));
        QTest::keyClick(window->Memo1, Qt::Key_Return);
        type(window->Memo1, kMessage.section(QLatin1Char('\n'), 1));
        type(window->Edit3, destination);
        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
        return home.path(destination + QStringLiteral(".jpg"));
    }

    // The .pkey of a correspondent with a real key pair in a folder of his own.
    QString correspondent(const char* name, const char* password = "secret1")
    {
        const KeyFiles files(toPath(home.path(QString::fromLatin1(name))));
        testing::createKeyPair(files, name, std::string(name) + "@example.org", password);
        return fromPath(files.publicKey);
    }

    void addToBob(const QString& publicKeyFile)
    {
        fileDialogs->opens.push_back(publicKeyFile);
        QTest::mouseClick(keys->Button1, Qt::LeftButton);
    }

    QStringList recipients() const
    {
        QStringList items;
        for (int i = 0; i < window->ComboBox1->count(); ++i) items << window->ComboBox1->itemText(i);
        return items;
    }

    std::shared_ptr<test::RecordingFileDialogs> fileDialogs = std::make_shared<test::RecordingFileDialogs>();
    std::unique_ptr<TQuillmark2> keys;
};

TEST_F(PublicKeyTest, AKeyPairMadeExportedAndAddedCarriesAMessageThatOnlyItsPasswordOpens)
{
    // Alice makes her key pair and exports her public key.
    Desk alice = desk("alice");
    alice.window->CreateKey1->trigger();
    ASSERT_TRUE(alice.keys->Panel2->isVisible());
    type(alice.keys->Edit1, QStringLiteral("Alice"));
    type(alice.keys->Edit2, QStringLiteral("alice@example.org"));
    type(alice.keys->Edit3, QStringLiteral("secret1"));
    QTest::mouseClick(alice.keys->Button3, Qt::LeftButton);
    const QString exported = home.path(QStringLiteral("alice.pkey"));
    fileDialogs->saves.push_back(home.path(QStringLiteral("alice")));
    alice.window->ExportKey1->trigger();
    ASSERT_TRUE(errors().empty()) << errors().front().toStdString();
    ASSERT_TRUE(QFileInfo::exists(exported));

    // Bob adds it in his key window; his recipient list follows.
    window->Keys1->trigger();
    ASSERT_TRUE(keys->Panel1->isVisible());
    addToBob(exported);
    keys->close();
    EXPECT_EQ(recipients(), QStringList{QStringLiteral("Alice - alice@example.org")});

    const QString hidden = hideFor(0, QStringLiteral("for-alice"));
    ASSERT_TRUE(errors().empty()) << errors().front().toStdString();
    const QString comment = window->Memo1->toPlainText();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{64}\n262A[0-9A-F]+$")).match(comment).hasMatch())
        << comment.left(80).toStdString();
    EXPECT_EQ(window->hiddenFlag(), 1);
    finishTimer();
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
    for (const auto& attempt : attempts) {
        SCOPED_TRACE(attempt.password);
        dialogs->shown.clear();
        alice.window->Memo1->setPlainText(QStringLiteral("typed"));
        test::answerPrompt(*alice.keys, QString::fromLatin1(attempt.password), attempt.answer);
        QTest::mouseClick(alice.window->BitBtn2, Qt::LeftButton);
        if (!attempt.error.isEmpty()) {
            EXPECT_EQ(errors(), std::vector<QString>{attempt.error});
            EXPECT_EQ(alice.window->Memo1->toPlainText(), QStringLiteral("typed"));
        } else if (attempt.answer == PromptAnswer::ClickCancel) {
            EXPECT_TRUE(dialogs->shown.empty());
            EXPECT_EQ(alice.window->Memo1->toPlainText(), QStringLiteral("typed"));
            EXPECT_TRUE(alice.window->StatusPanel0->text().isEmpty());
            EXPECT_TRUE(alice.window->BitBtn2->isEnabled());
        } else {
            EXPECT_TRUE(dialogs->shown.empty());
            EXPECT_EQ(alice.window->Memo1->toPlainText(), kMessage);
            EXPECT_EQ(alice.window->StatusPanel0->text(), QStringLiteral("Decoding and show done"));
        }
    }
}

TEST_F(PublicKeyTest, WithoutAPrivateKeyItsErrorIsTheOnlyMessageAndAPictureWithoutOneAsksNothing)
{
    addToBob(correspondent("Ann"));
    const QString hidden = hideFor(0, QStringLiteral("for-ann"));
    finishTimer();

    // Bob has no key pair: the prompt's error, and no second message.
    dialogs->shown.clear();
    open(hidden);
    test::answerPrompt(*keys, QStringLiteral("secret1"));
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(errors(), std::vector<QString>{english(MessageId::PrivateKeyMissing)});
    EXPECT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(window->BitBtn2->isEnabled());

    // A picture without a message says so before any password is asked.
    dialogs->shown.clear();
    open(picture);
    QTimer::singleShot(0, keys.get(), [this] {
        if (keys->isVisible()) {
            ADD_FAILURE() << "a password was asked";
            keys->reject();
        }
    });
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(errors(), std::vector<QString>{QStringLiteral("There no message in this picture")});
    EXPECT_FALSE(keys->isVisible());
}

TEST_F(PublicKeyTest, ANamelessEntryOfTheStoreShiftsNoRecipient)
{
    const PublicKeyEntry ann = readPublicKeyFile(toPath(correspondent("Ann", "annpass")));
    const PublicKeyEntry cid = readPublicKeyFile(toPath(correspondent("Cid", "cidpass")));
    std::filesystem::create_directories(keys->keyFiles().folder);
    saveKeyFile(keys->keyFiles().store,
                storeText({ann}) + "\r\nghost@example.org\r\n" + ann.key + "\r\n" + storeText({cid}));
    window->FormActivate();
    ASSERT_EQ(recipients(), (QStringList{"Ann - Ann@example.org", "Cid - Cid@example.org"}));

    const QString hidden = hideFor(1, QStringLiteral("for-cid"));
    ASSERT_TRUE(errors().empty()) << errors().front().toStdString();
    finishTimer();

    // Cid's own key pair opens it.
    Desk cidDesk{makeWindow(), nullptr};
    cidDesk.window->show();
    cidDesk.keys = attachKeys(*cidDesk.window, "Cid");
    openIn(*cidDesk.window, dialogs, hidden);
    test::answerPrompt(*cidDesk.keys, QStringLiteral("cidpass"));
    QTest::mouseClick(cidDesk.window->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(cidDesk.window->Memo1->toPlainText(), kMessage);
}

TEST_F(PublicKeyTest, DeletingTheMiddleOfThreeEntriesTheRecipientListFollowsAndKeepsTheChoice)
{
    for (const char* name : {"Ann", "Bea", "Cid"}) {
        addToBob(correspondent(name));
    }
    ASSERT_EQ(recipients().size(), 3);
    window->ComboBox1->setCurrentIndex(2);
    window->Keys1->trigger();
    keys->StringGrid1->selectRow(1);
    QTest::mouseClick(keys->Button2, Qt::LeftButton);
    EXPECT_EQ(recipients(), (QStringList{"Ann - Ann@example.org", "Cid - Cid@example.org"}));
    EXPECT_EQ(window->chosenRecipient()->name, "Cid");
    keys->close();
    EXPECT_EQ(window->ComboBox1->currentIndex(), 1);
}

TEST_F(PublicKeyTest, AHideForARecipientNoLongerStoredFailsClearlyAndWritesNothing)
{
    addToBob(correspondent("Ann"));
    const QByteArray original = test::readAll(picture);
    const struct {
        const char* name;
        std::function<void()> change;
        MessageId error;
    } cases[] = {
        {"recipient gone", [&] { deletePublicKey(*window->chosenRecipient(), keys->keyFiles().store); },
         MessageId::KeyNotInStore},
        {"store damaged", [&] {
             QFile store(fromPath(keys->keyFiles().store));
             ASSERT_TRUE(store.open(QIODevice::WriteOnly));
             store.write("262A00");
         },
         MessageId::KeyStoreCorrupt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->shown.clear();
        window->FormActivate();
        window->ComboBox1->setCurrentIndex(0);
        ASSERT_TRUE(window->chosenRecipient());
        c.change();
        window->Memo1->setPlainText(kMessage);
        open(picture);
        window->ComboBox1->setCurrentIndex(0);
        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_TRUE(errors()[0].startsWith(english(c.error))) << errors()[0].toStdString();
        EXPECT_EQ(window->hiddenFlag(), 0);
        EXPECT_EQ(window->Memo1->toPlainText(), kMessage);
        EXPECT_EQ(window->ComboBox1->count(), 0) << "the list is read again";
        EXPECT_EQ(test::readAll(picture), original);
        // Set up again for the next case.
        std::filesystem::remove(keys->keyFiles().store);
        addToBob(home.path(QStringLiteral("Ann/Personal Keys/Key.pkey")));
    }
}

TEST_F(PublicKeyTest, TheToolsMenuOpensTheKeyWindowWhichFollowsCapsLockAndTheLanguage)
{
    for (QAction* item : {window->CreateKey1, window->ExportKey1, window->Keys1}) {
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    }
    window->CreateKey1->trigger();
    EXPECT_EQ(keys->windowTitle(), QStringLiteral("Create public/private keys"));
    window->Keys1->trigger();
    EXPECT_EQ(keys->windowTitle(), QStringLiteral("Public keys"));

    *capsLock = true;
    window->KeyState1CapsLock();
    EXPECT_EQ(keys->GroupBox3->title(), QStringLiteral("Password [MAJ]"));
    EXPECT_EQ(keys->Label2->text(), QStringLiteral("Enter your password [MAJ]"));

    window->BitBtn3Click();
    EXPECT_EQ(keys->Button3->text(), QStringLiteral("CREER CLEF"));
    EXPECT_EQ(keys->windowTitle(), QStringLiteral("Clefs publiques"));
    EXPECT_EQ(keys->StringGrid1->horizontalHeaderItem(2)->text(), QStringLiteral("Clef"));
    window->ExportKey1->trigger();
    EXPECT_EQ(errors(), std::vector<QString>{QString::fromUtf8("Vous n'avez aucune clef créée")});
}

}  // namespace
}  // namespace quillmark
