/*
 * Tests how the main window reads and writes its stored settings. It checks the defaults a first
 * run writes and how stored values for masking, cipher type and language map onto the widgets at
 * start. It also checks that activating the window reads both the settings and the public-key
 * store again. RecipientTest replaces the store loader through windowHooks before the fixture
 * makes the window, so each test controls the recipient list through a shared vector.
 */
#include <QFileInfo>

#include "platform/settings_store.h"
#include "texts/messages.h"
#include "window_fixture.h"

namespace quillmark {
namespace {

using test::WindowTest;

// A fresh SettingsStore is asked for its file name, so the tests read the same file the window
// writes.
QString settingsFile() { return SettingsStore().fileName(); }

TEST_F(WindowTest, FirstRunWritesTheDefaultsAndStartsInAConsistentPublicKeyMode) {
    EXPECT_EQ(QFileInfo(settingsFile()).fileName(), QStringLiteral("Quillmark_ORVELANE.ini"));
    EXPECT_EQ(setting("Password").toInt(), 0);
    // Cipher type 1 starts in public-key mode and 2 in password mode, as the cases in the next
    // test show.
    EXPECT_EQ(setting("Type of Cipher").toInt(), 1);
    // Tongue 1 is English; the next test shows 2 gives French.
    EXPECT_EQ(setting("Tongue").toInt(), 1);
    // The key window writes its own values when it reads them.
    EXPECT_FALSE(setting("Password2").isValid());
    EXPECT_FALSE(setting("Password3").isValid());

    EXPECT_TRUE(window->asymmetricRadio->isChecked());
    EXPECT_FALSE(window->passwordGroup->isEnabled());
    EXPECT_TRUE(window->recipientGroup->isEnabled());
    // The disabled password field is drawn with a base colour other than white.
    EXPECT_NE(window->passwordEdit->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_FALSE(window->maskPasswordAction->isChecked());
    EXPECT_EQ(window->passwordEdit->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(window->language(), Language::English);
}

// Stored values as another run (or a hand edit) left them, and what the next start makes of
// them; a value that cannot be read gets its default, written back, and the others are kept.
TEST_F(WindowTest, StoredChoicesAreAppliedAtStart) {
    struct Case {
        const char* name;
        QVariant password, cipher, tongue;
        bool masked, symmetric;
        Language language;
        const char* storedPassword;
        const char* storedCipher;
    };
    // Only 1 masks and only 2 selects password mode or French. Other numbers act as the defaults
    // but stay stored as they are, as 3 and 7 show. A cipher that is not a number is written back
    // as 1 while the other values keep theirs. Missing values are written as their defaults.
    const Case cases[] = {
        {"all set", 1, 2, 2, true, true, Language::French, "1", "2"},
        {"as defaults", 0, 1, 1, false, false, Language::English, "0", "1"},
        {"other numbers", 3, 7, 5, false, false, Language::English, "3", "7"},
        {"cipher not a number", 1, QStringLiteral("two"), 2, true, false, Language::French, "1",
         "1"},
        {"two missing", QVariant(), QVariant(), 2, false, false, Language::French, "0", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is destroyed first and the file removed next, so each case starts from only
        // the values written below.
        window.reset();
        QFile::remove(settingsFile());
        for (const auto& [name, value] :
             {std::pair{"Password", c.password}, std::pair{"Type of Cipher", c.cipher},
              std::pair{"Tongue", c.tongue}}) {
            // An invalid QVariant stands for a setting left out of the file.
            if (value.isValid()) storeSetting(name, value);
        }
        window = makeWindow();

        EXPECT_EQ(window->maskPasswordAction->isChecked(), c.masked);
        EXPECT_EQ(window->passwordEdit->echoMode(),
                  c.masked ? QLineEdit::Password : QLineEdit::Normal);
        EXPECT_EQ(window->symmetricRadio->isChecked(), c.symmetric);
        EXPECT_EQ(window->passwordGroup->isEnabled(), c.symmetric);
        EXPECT_EQ(window->recipientGroup->isEnabled(), !c.symmetric);
        EXPECT_EQ(window->language(), c.language);
        EXPECT_EQ(window->hideButton->text(), c.language == Language::French
                                                  ? QStringLiteral("&CACHER")
                                                  : QStringLiteral("&HIDE"));
        EXPECT_EQ(setting("Password").toString(), QLatin1String(c.storedPassword));
        EXPECT_EQ(setting("Type of Cipher").toString(), QLatin1String(c.storedCipher));
    }
}

class RecipientTest : public WindowTest {
protected:
    void SetUp() override {
        // The hook must be set before WindowTest::SetUp makes the window, which reads the store
        // when it starts; the lambda returns a copy of the vector on each call, so tests change
        // the list by assigning through store.
        windowHooks.loadPublicKeyStore = [this] { return *store; };
        WindowTest::SetUp();
    }

    static std::vector<PublicKeyEntry> entries(std::initializer_list<const char*> names) {
        std::vector<PublicKeyEntry> stored;
        for (const char* name : names) {
            stored.push_back(
                {name, QString::fromLatin1(name).toLower().toStdString() + "@example.org", "KEY"});
        }
        return stored;
    }

    std::shared_ptr<std::vector<PublicKeyEntry>> store =
        std::make_shared<std::vector<PublicKeyEntry>>(entries({"Alice", "Bob", "Carol"}));
};

TEST_F(RecipientTest, ALaterActivationReloadsTheListAndKeepsTheChosenRecipient) {
    ASSERT_EQ(window->recipientCombo->count(), 3);
    window->recipientCombo->setCurrentIndex(1);
    // Both the timestamp and the bytes are kept, so a rewrite with unchanged content would still
    // be caught.
    const QDateTime written = QFileInfo(settingsFile()).lastModified();
    const QByteArray before = test::readAll(settingsFile());

    struct Case {
        const char* name;
        std::vector<PublicKeyEntry> store;
        int index;
    };
    // Each case builds on the last. The chosen entry is Bob, kept by name, so his index moves from
    // 1 to 0 and becomes -1 once he is gone.
    const Case cases[] = {
        {"unchanged", entries({"Alice", "Bob", "Carol"}), 1},
        {"one added at the end", entries({"Alice", "Bob", "Carol", "Dave"}), 1},
        {"the one before deleted", entries({"Bob", "Carol", "Dave"}), 0},
        {"deleted", entries({"Carol", "Dave"}), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *store = c.store;
        window->onActivated();
        EXPECT_EQ(window->recipientCombo->count(), static_cast<int>(c.store.size()));
        EXPECT_EQ(window->recipientCombo->currentIndex(), c.index);
    }
    // Nothing changed, so nothing was written.
    EXPECT_EQ(test::readAll(settingsFile()), before);
    EXPECT_EQ(QFileInfo(settingsFile()).lastModified(), written);

    // Choosing the mode again is the user's own choice: the recipient is chosen anew.
    window->recipientCombo->setCurrentIndex(0);
    window->symmetricRadio->click();
    window->asymmetricRadio->click();
    EXPECT_EQ(window->recipientCombo->currentIndex(), -1);
}

TEST_F(RecipientTest, BecomingTheActiveWindowAppliesTheSettings) {
    // Another window is made active first, so the activation below is a real change of the active
    // window.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    *store = entries({"Dave"});
    // Both changes happen while the main window is inactive; its activation must apply the new
    // setting and the new store.
    storeSetting("Password", 1);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(window->recipientCombo->count(), 1);
    EXPECT_TRUE(window->maskPasswordAction->isChecked());
}

}  // namespace
}  // namespace quillmark
