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

const QString kMessage = QString::fromUtf8("Meet me at the café\nat noon ¤");

class HideShowTest : public WindowTest {
protected:
    // Open the picture, choose the password mode and fill the fields the way a user does.
    void fill(const QString& password, const QString& message, const QString& destination = {})
    {
        open(picture);
        chooseSymmetric();
        type(window->Edit1, password);
        const QStringList lines = message.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(window->Memo1, Qt::Key_Return);
            type(window->Memo1, lines[i]);
        }
        type(window->Edit3, destination);
    }

    void expectBusy(bool busy)
    {
        EXPECT_EQ(window->BitBtn1->isEnabled(), !busy);
        EXPECT_EQ(window->BitBtn2->isEnabled(), !busy);
        EXPECT_EQ(window->Button1->isEnabled(), !busy);
        EXPECT_EQ(window->Options1->menuAction()->isEnabled(), !busy);
        EXPECT_FALSE(window->About1->isEnabled());  // no about box plugged in
        EXPECT_EQ(window->Timer1->isActive(), busy);
    }
};

TEST_F(HideShowTest, HideWithAPasswordThenShowItBack)
{
    const QByteArray original = test::readAll(picture);
    fill(QStringLiteral("secret7"), kMessage, QStringLiteral("out"));
    EXPECT_EQ(window->Memo1->toPlainText(), kMessage);

    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(errors().empty()) << errors().front().toStdString();
    const QString written = home.path(QStringLiteral("out.jpg"));
    EXPECT_EQ(status(), QStringLiteral("Coding and hide done"));
    EXPECT_TRUE(window->Memo1->toPlainText().startsWith(QStringLiteral("262A")));
    EXPECT_EQ(window->hiddenFlag(), 1);
    EXPECT_EQ(window->destinationPath(), written);
    EXPECT_EQ(window->Timer1->interval(), 1000);
    expectBusy(true);
    EXPECT_TRUE(dialogs->shown.empty());  // the report waits for the timer
    EXPECT_EQ(test::readAll(picture), original);

    finishTimer();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, test::ShownDialog::Kind::Information);
    const QString separator = QLocale().groupSeparator();
    EXPECT_EQ(dialogs->shown[0].text,
              QString::fromStdString(hideReport(written.toStdString(), static_cast<std::uint64_t>(original.size()),
                                                static_cast<std::uint64_t>(QFileInfo(written).size()),
                                                kEnglish, separator.toStdString())));
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(
        QStringLiteral("The message is hide in the picture:\n") + written + QStringLiteral("\nOld file size: ")));
    expectBusy(false);
    EXPECT_TRUE(window->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(window->Edit2->text(), QStringLiteral("Select a picture"));
    EXPECT_EQ(window->hiddenFlag(), 0);
    EXPECT_TRUE(window->picturePath().isEmpty());

    open(written);
    type(window->Edit1, QStringLiteral("secret7"));
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    ASSERT_TRUE(errors().empty()) << errors().front().toStdString();
    EXPECT_EQ(window->Memo1->toPlainText(), kMessage);
    EXPECT_EQ(status(), QStringLiteral("Decoding and show done"));
    expectBusy(true);
    finishTimer();
    expectBusy(false);
    EXPECT_EQ(dialogs->shown.size(), 1u);  // no report after a show
    EXPECT_EQ(window->Memo1->toPlainText(), kMessage);
}

// Stores "hello" (with the length digits of a 6-character password) in the picture's comment,
// enciphered under key, or without encryption when key is empty.
void storeMessage(const QString& picture, const std::string& key)
{
    StreamArchive archive;
    MemoryStream memo(std::string_view("hello06"));
    archive.addStream("MEMO1", &memo);
    MemoryStream out;
    archive.save(out, {.key = key});
    JpegComment comment;
    comment.fileName = QFile::encodeName(picture).toStdString();
    comment.comment = encodeHex(out.data());
    comment.writeComment();
}

TEST_F(HideShowTest, AMessageStoredWithoutEncryptionIsShownWithAWarning)
{
    const struct {
        const char* name;
        std::string key;
        int language;
        bool warned;
    } cases[] = {
        {"enciphered", "secret", kEnglish, false},
        {"not enciphered", "", kEnglish, true},
        {"not enciphered, in French", "", kFrench, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->shown.clear();
        window->ClearAll1->trigger();
        storeMessage(picture, c.key);
        window->setLanguageFlag(c.language);
        fill(QStringLiteral("secret"), QString());
        QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
        ASSERT_TRUE(errors().empty()) << errors().front().toStdString();
        EXPECT_EQ(window->Memo1->toPlainText(), QStringLiteral("hello"));
        EXPECT_EQ(status(), messageText(MessageId::DecodingDone, c.language));
        if (c.warned) {
            ASSERT_EQ(dialogs->shown.size(), 1u);
            EXPECT_EQ(dialogs->shown[0].kind, test::ShownDialog::Kind::Information);
            EXPECT_EQ(dialogs->shown[0].text, messageText(MessageId::NotEnciphered, c.language));
        } else {
            EXPECT_TRUE(dialogs->shown.empty());
        }
        finishTimer();
    }
}

TEST_F(HideShowTest, WithoutADestinationThePictureItselfReceivesTheMessage)
{
    fill(QStringLiteral("secret"), QStringLiteral("in place"));
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(errors().empty());
    finishTimer();
    EXPECT_TRUE(dialogs->lastText().contains(picture));

    open(picture);
    type(window->Edit1, QStringLiteral("secret!"));  // one character too many
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(errors(), std::vector<QString>{QStringLiteral("Bad password")});
    EXPECT_TRUE(window->Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(window->BitBtn1->isEnabled());
    EXPECT_FALSE(window->Timer1->isActive());
}

TEST_F(HideShowTest, ChecksRunInTheirOrderWithTheirTexts)
{
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    open(picture);
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    type(window->Memo1, QStringLiteral("text"));
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);  // asymmetric mode, no recipient
    chooseSymmetric();
    type(window->Edit1, QStringLiteral("five5"));
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);  // no comment comes before the password
    window->setLanguageFlag(kFrench);
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);

    EXPECT_EQ(errors(), (std::vector<QString>{
                            QStringLiteral("You have no image opened"),
                            QStringLiteral("You have no image opened"),
                            QStringLiteral("You have no text to hide"),
                            QStringLiteral("Your must choose a public key"),
                            QStringLiteral("Your password must be over 6 characters"),
                            QStringLiteral("There no message in this picture"),
                            QString::fromUtf8("Votre mot de passe doit avoir au moins 6 caractères"),
                        }));
    EXPECT_EQ(window->hiddenFlag(), 0);
}

TEST_F(HideShowTest, ASecondHideBeforeClearAllIsRefused)
{
    fill(QStringLiteral("secret"), QStringLiteral("once"));
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(window->hiddenFlag(), 1);
    const QByteArray hidden = test::readAll(picture);
    window->BitBtn1Click();  // the button is disabled; the handler still refuses
    EXPECT_EQ(errors(), std::vector<QString>{QStringLiteral("Your message is already hide")});
    EXPECT_EQ(test::readAll(picture), hidden);
    window->ClearAll1Click();
    EXPECT_EQ(window->hiddenFlag(), 0);
}

// A failed hide names its cause, gives back the typed message and lets the user try again; the
// files on disk stay as they were.
TEST_F(HideShowTest, AFailedHideKeepsTheMessageAndAllowsAnotherTry)
{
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
        {"unwritable destination", QStringLiteral("hello"), QStringLiteral("/nonexistent/folder/out"),
         false, QStringLiteral("The picture cannot be written: ")},
        {"character Windows-1252 lacks", QString::fromUtf8("hello 中"), QString(), false,
         QStringLiteral("Your message holds a character that Windows-1252 cannot store")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->ClearAll1Click();
        dialogs->shown.clear();
        writePicture(picture);
        if (c.breakPicture) {
            QFile file(picture);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("GIF89a not a jpeg");
        }
        const QByteArray before = test::readAll(picture);
        fill(QStringLiteral("secret"), c.message, c.destination);

        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_TRUE(errors().front().startsWith(c.error)) << errors().front().toStdString();
        EXPECT_EQ(window->Memo1->toPlainText(), c.message);
        EXPECT_EQ(window->hiddenFlag(), 0);
        EXPECT_TRUE(status().isEmpty());
        EXPECT_TRUE(window->BitBtn1->isEnabled());
        EXPECT_EQ(test::readAll(picture), before);
    }
    // The user mends the cause and hides the same message.
    window->Memo1->setPlainText(QStringLiteral("hello"));
    dialogs->shown.clear();
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(window->hiddenFlag(), 1);
}

TEST_F(HideShowTest, AFailedShowNamesItsCauseAndKeepsTheTypedText)
{
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain text, not a picture");
    file.close();
    open(picture);
    chooseSymmetric();
    type(window->Edit1, QStringLiteral("secret"));
    type(window->Memo1, QStringLiteral("draft"));
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors().front(), QStringLiteral("This file is not a JPEG picture: ") + picture);
    EXPECT_EQ(window->Memo1->toPlainText(), QStringLiteral("draft"));
    EXPECT_TRUE(status().isEmpty());
    EXPECT_TRUE(window->BitBtn2->isEnabled());

    // A picture without a comment has no message, whatever the password.
    writePicture(picture);
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(errors().back(), QStringLiteral("There no message in this picture"));
    EXPECT_EQ(window->Memo1->toPlainText(), QStringLiteral("draft"));
}

// The error names the password, never the character or its place.
TEST_F(HideShowTest, APasswordCharacterThatCannotBeStoredIsReportedAsThePasswords)
{
    const QString password = QString::fromUtf8("secret\u4E2D7");
    fill(password, QStringLiteral("hello"));
    const QByteArray before = test::readAll(picture);
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    window->setLanguageFlag(kFrench);
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);

    EXPECT_EQ(errors(), (std::vector<QString>{
                            QStringLiteral("Your password holds a character that Windows-1252 cannot store"),
                            QString::fromUtf8("Votre mot de passe contient un caractère que Windows-1252 ne "
                                              "peut pas enregistrer"),
                        }));
    for (const QString& error : errors()) {
        EXPECT_FALSE(error.contains(QChar(0x4E2D)));
        EXPECT_FALSE(error.contains(QStringLiteral("secret")));
    }
    EXPECT_EQ(window->Memo1->toPlainText(), QStringLiteral("hello"));
    EXPECT_EQ(window->hiddenFlag(), 0);
    EXPECT_EQ(test::readAll(picture), before);
}

TEST_F(HideShowTest, FrenchReportUsesItsOwnWords)
{
    window->setLanguageFlag(kFrench);
    fill(QStringLiteral("motdepasse"), QStringLiteral("bonjour"), QStringLiteral("copie.JPG"));
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(status(), QString::fromUtf8("Codage et camouflage effectués"));
    finishTimer();
    EXPECT_TRUE(dialogs->lastText().startsWith(QString::fromUtf8("Le message est caché dans l'image:\n")
                                               + home.path(QStringLiteral("copie.JPG"))));
    EXPECT_TRUE(dialogs->lastText().contains(QStringLiteral(" bits\nTaille du nouveau fichier: ")));
}

}  // namespace
}  // namespace quillmark
