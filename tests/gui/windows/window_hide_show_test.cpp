/*
 * Drives the main window through its hide and show buttons the way a user would, then checks the
 * error list, the status text, the report dialogs and the bytes on disk. The fixture helper fill
 * opens the picture, picks the password mode and types each field, and expectBusy checks that the
 * action buttons and the options menu are disabled exactly while the finish timer runs. A
 * successful hide or show starts that timer, and the report dialog and the reset of the fields
 * come only after waitForFinishTimer, so tests drain it before the next step. Tests that loop over
 * cases share one window, so each case first clears it and the recorded dialogs.
 */
#include <QFileInfo>
#include <QLocale>

#include "archive/stream_archive.h"
#include "io/hex_text.h"
#include "io/memory_stream.h"
#include "jpeg/jpeg_comment.h"
#include "texts/messages.h"
#include "window_fixture.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

using test::WindowTest;

// Holds a line break and characters outside ASCII, which the hide and show round trip must give
// back unchanged.
const QString kMessage = QString::fromUtf8("Meet me at the café\nat noon ¤");

class HideShowTest : public WindowTest {
protected:
    // Open the picture, choose the password mode and fill the fields the way a user does.
    void fill(const QString& password, const QString& message, const QString& destination = {}) {
        open(picture);
        chooseSymmetric();
        type(window->passwordEdit, password);
        // Each line is typed separately, with a Return key press between pieces, so a message such
        // as "a\nb" arrives as type "a", Return, type "b", the keys a user would press.
        const QStringList lines = message.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(window->messageEdit, Qt::Key_Return);
            type(window->messageEdit, lines[i]);
        }
        // With the default empty destination nothing is typed here, and the hide then writes into
        // the opened picture itself, as the in-place test checks.
        type(window->destinationEdit, destination);
    }

    // Busy means the span between a successful hide or show and the end of the finish timer; the
    // flag is compared against each control and the timer in both directions.
    void expectBusy(bool busy) {
        EXPECT_EQ(window->hideButton->isEnabled(), !busy);
        EXPECT_EQ(window->showButton->isEnabled(), !busy);
        EXPECT_EQ(window->openButton->isEnabled(), !busy);
        EXPECT_EQ(window->optionsMenu->menuAction()->isEnabled(), !busy);
        EXPECT_FALSE(window->aboutAction->isEnabled());  // no about box plugged in
        EXPECT_EQ(window->finishTimer->isActive(), busy);
    }
};

TEST_F(HideShowTest, HideWithAPasswordThenShowItBack) {
    // Kept to prove the hide leaves the source untouched when a destination is given, and to feed
    // the old size into the expected report.
    const QByteArray original = test::readAll(picture);
    fill(QStringLiteral("secret7"), kMessage, QStringLiteral("out"));
    EXPECT_EQ(window->messageEdit->toPlainText(), kMessage);

    QTest::mouseClick(window->hideButton, Qt::LeftButton);
    ASSERT_TRUE(errors().empty()) << errors().front().toStdString();
    // The destination typed as "out" ends up as out.jpg in the home folder.
    const QString written = home.path(QStringLiteral("out.jpg"));
    EXPECT_EQ(status(), QStringLiteral("Coding and hide done"));
    // After the hide, the edit shows text beginning with "262A" in place of the plain message.
    EXPECT_TRUE(window->messageEdit->toPlainText().startsWith(QStringLiteral("262A")));
    EXPECT_EQ(window->hiddenFlag(), 1);
    EXPECT_EQ(window->destinationPath(), written);
    EXPECT_EQ(window->finishTimer->interval(), 1000);
    expectBusy(true);
    EXPECT_TRUE(dialogs->shown.empty());  // the report waits for the timer
    EXPECT_EQ(test::readAll(picture), original);

    // After the timer the report appears once and the window resets: message empty, picture name
    // back to its prompt, hidden flag cleared, no picture path.
    waitForFinishTimer();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, test::ShownDialog::Kind::Information);
    // The expected report is built by hideReport from the same two file sizes and the English
    // group separator, so the check follows number formatting instead of fixed digits.
    const QString separator = windowLocale(Language::English).groupSeparator();
    EXPECT_EQ(dialogs->shown[0].text,
              QString::fromStdString(
                  hideReport(written.toStdString(), static_cast<std::uint64_t>(original.size()),
                             static_cast<std::uint64_t>(QFileInfo(written).size()),
                             Language::English, separator.toStdString())));
    EXPECT_TRUE(
        dialogs->shown[0].text.startsWith(QStringLiteral("The message is hide in the picture:\n") +
                                          written + QStringLiteral("\nOld file size: ")));
    expectBusy(false);
    EXPECT_TRUE(window->messageEdit->toPlainText().isEmpty());
    EXPECT_EQ(window->pictureNameEdit->text(), QStringLiteral("Select a picture"));
    EXPECT_EQ(window->hiddenFlag(), 0);
    EXPECT_TRUE(window->picturePath().isEmpty());

    // Show reopens the written copy with the same password and must return kMessage exactly, line
    // break and non-ASCII characters included.
    open(written);
    type(window->passwordEdit, QStringLiteral("secret7"));
    QTest::mouseClick(window->showButton, Qt::LeftButton);
    ASSERT_TRUE(errors().empty()) << errors().front().toStdString();
    EXPECT_EQ(window->messageEdit->toPlainText(), kMessage);
    EXPECT_EQ(status(), QStringLiteral("Decoding and show done"));
    expectBusy(true);
    waitForFinishTimer();
    expectBusy(false);
    EXPECT_EQ(dialogs->shown.size(), 1u);  // no report after a show
    EXPECT_EQ(window->messageEdit->toPlainText(), kMessage);
}

// Stores "hello" (with the length digits of a 6-character password) in the picture's comment,
// enciphered under key, or without encryption when key is empty.
void storeMessage(const QString& picture, const std::string& key) {
    // Builds what a hide would write: an archive with one stream named MEMO1, saved to memory,
    // then hex-encoded into the JPEG comment of picture.
    StreamArchive archive;
    MemoryStream memo(std::string_view("hello06"));
    archive.addStream("MEMO1", &memo);
    MemoryStream out;
    archive.save(out, {.key = key});
    JpegComment comment;
    comment.fileName = QFile::encodeName(picture).toStdString();
    comment.comment = encodeHex(out.data());
    // writeComment writes into the file named by fileName.
    comment.writeComment();
}

TEST_F(HideShowTest, AMessageStoredWithoutEncryptionIsShownWithAWarning) {
    const struct {
        const char* name;
        std::string key;
        Language language;
        bool warned;
    } cases[] = {
        {"enciphered", "secret", Language::English, false},
        {"not enciphered", "", Language::English, true},
        {"not enciphered, in French", "", Language::French, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->shown.clear();
        // All cases share one window and one picture, so the window is cleared and the comment
        // rewritten before each.
        window->clearAllAction->trigger();
        storeMessage(picture, c.key);
        window->setLanguage(c.language);
        // The message is left empty; show fills the edit from the stored stream.
        fill(QStringLiteral("secret"), QString());
        QTest::mouseClick(window->showButton, Qt::LeftButton);
        ASSERT_TRUE(errors().empty()) << errors().front().toStdString();
        EXPECT_EQ(window->messageEdit->toPlainText(), QStringLiteral("hello"));
        EXPECT_EQ(status(), qtText(texts::decodingDone, c.language));
        // Only the unencrypted stores raise an information dialog, worded in the window's current
        // language; the enciphered store shows none.
        if (c.warned) {
            ASSERT_EQ(dialogs->shown.size(), 1u);
            EXPECT_EQ(dialogs->shown[0].kind, test::ShownDialog::Kind::Information);
            EXPECT_EQ(dialogs->shown[0].text, qtText(texts::notEnciphered, c.language));
        } else {
            EXPECT_TRUE(dialogs->shown.empty());
        }
        // Draining the timer re-enables the buttons before the next case.
        waitForFinishTimer();
    }
}

TEST_F(HideShowTest, WithoutADestinationThePictureItselfReceivesTheMessage) {
    // No destination is typed, so the report must name the opened picture as the file written.
    fill(QStringLiteral("secret"), QStringLiteral("in place"));
    QTest::mouseClick(window->hideButton, Qt::LeftButton);
    ASSERT_TRUE(errors().empty());
    waitForFinishTimer();
    EXPECT_TRUE(dialogs->lastText().contains(picture));

    open(picture);
    type(window->passwordEdit, QStringLiteral("secret!"));  // one character too many
    QTest::mouseClick(window->showButton, Qt::LeftButton);
    // A wrong password yields only "Bad password", leaves the edit empty and starts no finish
    // timer, so the window stays usable.
    EXPECT_EQ(errors(), std::vector<QString>{QStringLiteral("Bad password")});
    EXPECT_TRUE(window->messageEdit->toPlainText().isEmpty());
    EXPECT_TRUE(window->hideButton->isEnabled());
    EXPECT_FALSE(window->finishTimer->isActive());
}

// Each click meets the next check in the order the window runs them, one error per click: no
// picture for hide and for show, no text, no public key in the default mode, a 5-character
// password, then show on a picture without a comment.
TEST_F(HideShowTest, ChecksRunInTheirOrderWithTheirTexts) {
    QTest::mouseClick(window->hideButton, Qt::LeftButton);
    QTest::mouseClick(window->showButton, Qt::LeftButton);
    open(picture);
    QTest::mouseClick(window->hideButton, Qt::LeftButton);
    type(window->messageEdit, QStringLiteral("text"));
    QTest::mouseClick(window->hideButton, Qt::LeftButton);  // asymmetric mode, no recipient
    chooseSymmetric();
    type(window->passwordEdit, QStringLiteral("five5"));
    QTest::mouseClick(window->hideButton, Qt::LeftButton);
    QTest::mouseClick(window->showButton, Qt::LeftButton);  // no comment comes before the password
    window->setLanguage(Language::French);
    // The last click repeats the password-length failure after switching to French, so the same
    // check is seen in the new language.
    QTest::mouseClick(window->hideButton, Qt::LeftButton);

    EXPECT_EQ(errors(),
              (std::vector<QString>{
                  QStringLiteral("You have no image opened"),
                  QStringLiteral("You have no image opened"),
                  QStringLiteral("You have no text to hide"),
                  QStringLiteral("Your must choose a public key"),
                  QStringLiteral("Your password must be over 6 characters"),
                  QStringLiteral("There no message in this picture"),
                  QString::fromUtf8("Votre mot de passe doit avoir au moins 6 caractères"),
              }));
    // None of these attempts counts as a hide.
    EXPECT_EQ(window->hiddenFlag(), 0);
}

TEST_F(HideShowTest, ASecondHideBeforeClearAllIsRefused) {
    fill(QStringLiteral("secret"), QStringLiteral("once"));
    QTest::mouseClick(window->hideButton, Qt::LeftButton);
    // The bytes after the first hide are kept so the refused second hide can be shown to change
    // nothing.
    ASSERT_EQ(window->hiddenFlag(), 1);
    const QByteArray hidden = test::readAll(picture);
    window->onHideClicked();  // the button is disabled; the handler still refuses
    EXPECT_EQ(errors(), std::vector<QString>{QStringLiteral("Your message is already hide")});
    EXPECT_EQ(test::readAll(picture), hidden);
    // clearAll is what resets the hidden flag and allows another hide.
    window->clearAll();
    EXPECT_EQ(window->hiddenFlag(), 0);
}

// A failed hide names its cause, gives back the typed message and lets the user try again; the
// files on disk stay as they were.
TEST_F(HideShowTest, AFailedHideKeepsTheMessageAndAllowsAnotherTry) {
    struct Case {
        const char* name;
        QString message;
        QString destination;
        bool breakPicture;
        QString error;
    };
    const Case cases[] = {
        {"not a JPEG", QStringLiteral("hello"), QString(), true,
         QStringLiteral("This file is not a JPEG picture")},
        {"unwritable destination", QStringLiteral("hello"),
         QStringLiteral("/nonexistent/folder/out"), false,
         QStringLiteral("The picture cannot be written: ")},
        {"character Windows-1252 lacks", QString::fromUtf8("hello 中"), QString(), false,
         QStringLiteral("Your message holds a character that Windows-1252 cannot store")},
    };
    // Each case first writes a good picture again, since the first case overwrites it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->clearAll();
        dialogs->shown.clear();
        writePicture(picture);
        // Opening WriteOnly truncates the file, so only the GIF header and text remain.
        if (c.breakPicture) {
            QFile file(picture);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("GIF89a not a jpeg");
        }
        const QByteArray before = test::readAll(picture);
        fill(QStringLiteral("secret"), c.message, c.destination);

        QTest::mouseClick(window->hideButton, Qt::LeftButton);
        ASSERT_EQ(errors().size(), 1u);
        // Compared by prefix because the error for an unwritable destination carries more text
        // after its fixed start.
        EXPECT_TRUE(errors().front().startsWith(c.error)) << errors().front().toStdString();
        EXPECT_EQ(window->messageEdit->toPlainText(), c.message);
        EXPECT_EQ(window->hiddenFlag(), 0);
        EXPECT_TRUE(status().isEmpty());
        EXPECT_TRUE(window->hideButton->isEnabled());
        // A failed hide must leave the picture's bytes as they were.
        EXPECT_EQ(test::readAll(picture), before);
    }
    // The user mends the cause and hides the same message.
    window->messageEdit->setPlainText(QStringLiteral("hello"));
    // Only the message changes; picture, password and empty destination stay from the last case,
    // so the hide goes into the picture itself.
    dialogs->shown.clear();
    QTest::mouseClick(window->hideButton, Qt::LeftButton);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(window->hiddenFlag(), 1);
}

TEST_F(HideShowTest, AFailedShowNamesItsCauseAndKeepsTheTypedText) {
    // The file holds plain text before it is opened, so show fails at the JPEG check, with the
    // path appended to the error.
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain text, not a picture");
    file.close();
    open(picture);
    chooseSymmetric();
    type(window->passwordEdit, QStringLiteral("secret"));
    type(window->messageEdit, QStringLiteral("draft"));
    QTest::mouseClick(window->showButton, Qt::LeftButton);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors().front(), QStringLiteral("This file is not a JPEG picture: ") + picture);
    EXPECT_EQ(window->messageEdit->toPlainText(), QStringLiteral("draft"));
    EXPECT_TRUE(status().isEmpty());
    EXPECT_TRUE(window->showButton->isEnabled());

    // A picture without a comment has no message, whatever the password.
    writePicture(picture);
    // With a valid JPEG back in place but no comment, the same click reports no message and the
    // draft survives.
    QTest::mouseClick(window->showButton, Qt::LeftButton);
    EXPECT_EQ(errors().back(), QStringLiteral("There no message in this picture"));
    EXPECT_EQ(window->messageEdit->toPlainText(), QStringLiteral("draft"));
}

// The error names the password, never the character or its place.
TEST_F(HideShowTest, APasswordCharacterThatCannotBeStoredIsReportedAsThePasswords) {
    // U+4E2D has no Windows-1252 byte, so hide and then show both fail on it; at 8 characters the
    // password passes the length check first.
    const QString password = QString::fromUtf8("secret\u4E2D7");
    fill(password, QStringLiteral("hello"));
    const QByteArray before = test::readAll(picture);
    QTest::mouseClick(window->hideButton, Qt::LeftButton);
    // The show click runs after switching to French, giving the second error in French.
    window->setLanguage(Language::French);
    QTest::mouseClick(window->showButton, Qt::LeftButton);

    EXPECT_EQ(errors(),
              (std::vector<QString>{
                  QStringLiteral("Your password holds a character that Windows-1252 cannot store"),
                  QString::fromUtf8("Votre mot de passe contient un caractère que Windows-1252 ne "
                                    "peut pas enregistrer"),
              }));
    // Neither error may echo the character or any part of the password.
    for (const QString& error : errors()) {
        EXPECT_FALSE(error.contains(QChar(0x4E2D)));
        EXPECT_FALSE(error.contains(QStringLiteral("secret")));
    }
    EXPECT_EQ(window->messageEdit->toPlainText(), QStringLiteral("hello"));
    EXPECT_EQ(window->hiddenFlag(), 0);
    EXPECT_EQ(test::readAll(picture), before);
}

// The French status, report header and size line come from the French texts, and the destination
// keeps its typed ".JPG" in the path the report names.
TEST_F(HideShowTest, FrenchReportUsesItsOwnWords) {
    window->setLanguage(Language::French);
    fill(QStringLiteral("motdepasse"), QStringLiteral("bonjour"), QStringLiteral("copie.JPG"));
    QTest::mouseClick(window->hideButton, Qt::LeftButton);
    EXPECT_EQ(status(), QString::fromUtf8("Codage et camouflage effectués"));
    waitForFinishTimer();
    EXPECT_TRUE(
        dialogs->lastText().startsWith(QString::fromUtf8("Le message est caché dans l'image:\n") +
                                       home.path(QStringLiteral("copie.JPG"))));
    EXPECT_TRUE(dialogs->lastText().contains(QStringLiteral(" bits\nTaille du nouveau fichier: ")));
}

}  // namespace
}  // namespace quillmark
