/*
 * Tests of the main window's form: its layout and least size, its first texts and states, opening
 * and dropping pictures, the captions that count password and message characters, the message
 * length limit, clearing, erasing the opened picture, the mode radio buttons and the password
 * mask. Each test runs on WindowTest, which provides the window, a dialog object that records what
 * was shown and hands out queued answers, a caps-lock value the window reads, and a settings
 * reader. Settings such as "Type of Cipher" and "Password" are read back after the window writes
 * them. PublicKeyStoreTest sets the store loader in windowHooks before the base set-up, so the
 * window is built with its recipients.
 */
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QStyle>
#include <QUrl>

#include "keys/key_store.h"
#include "texts/messages.h"
#include "widgets/hyperlink_label.h"
#include "widgets/password_mask_style.h"
#include "window_fixture.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

using test::WindowTest;

// The form's arrangement: each control's place relative to its neighbours, in client-area
// coordinates.
QRect boundsIn(QWidget* control, QWidget* client) {
    // mapTo gives the top-left corner in the client's coordinates, and QRect's bottom() is top +
    // height - 1. That is why adjacent rows are compared as bottom() + 1 == top(): a group at top
    // 10 with height 40 has bottom 49, so the next row must start at 50.
    return QRect(control->mapTo(client, QPoint(0, 0)), control->size());
}

TEST_F(WindowTest, TheFormOpensAtItsLeastSizeAndOnlyTheMessageAndPreviewGrow) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillmark"));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    const QFont font = window->font();
    EXPECT_EQ(font.pixelSize(), 13);
    // The window opens exactly at its minimum size hint, which is the least size checked again
    // below.
    EXPECT_EQ(window->size(), window->minimumSizeHint());
    // About the form's size: the message field and the preview at least as large as there.
    EXPECT_GE(window->messageEdit->width(), 217);
    EXPECT_GE(window->messageEdit->height(), 177);
    EXPECT_GE(window->previewFrame->width(), 217);
    EXPECT_GE(window->previewFrame->height(), 145);
    EXPECT_LE(window->centralWidget()->width(), 480);

    QWidget* client = window->centralWidget();
    const auto at = [client](QWidget* control) { return boundsIn(control, client); };
    // Rows from top to bottom, the password and message on the left of the picture.
    EXPECT_EQ(at(window->encryptionGroup).bottom() + 1, at(window->recipientGroup).top());
    EXPECT_EQ(at(window->recipientGroup).bottom() + 1, at(window->passwordGroup).top());
    // The password and picture groups share a top edge and the message and picture groups share a
    // bottom edge, so the picture group spans both left-hand rows.
    EXPECT_EQ(at(window->passwordGroup).top(), at(window->pictureGroup).top());
    EXPECT_EQ(at(window->passwordGroup).bottom() + 1, at(window->messageGroup).top());
    EXPECT_LT(at(window->messageGroup).right(), at(window->pictureGroup).left());
    EXPECT_EQ(at(window->messageGroup).bottom(), at(window->pictureGroup).bottom());
    EXPECT_EQ(at(window->pictureGroup).bottom() + 1, at(window->buttonPanel).top());
    EXPECT_EQ(at(window->buttonPanel).bottom() + 1, at(window->websiteLink).top());
    EXPECT_LT(at(window->asymmetricRadio).right(), at(window->symmetricRadio).left());
    // Because of the +1, the field's right edge may reach the button's left edge, so the two may
    // touch.
    EXPECT_LT(at(window->pictureNameEdit).right(), at(window->openButton).left() + 1);
    EXPECT_LT(at(window->previewFrame).bottom(), at(window->destinationGroup).top());
    EXPECT_LT(at(window->hideButton).right(), at(window->showButton).left());
    // The preview label must lie inside the frame's contents rectangle, clear of its border.
    EXPECT_TRUE(window->previewFrame->contentsRect().contains(
        QRect(window->previewLabel->mapTo(window->previewFrame, QPoint(0, 0)),
              window->previewLabel->size())));
    // statusLine is the window's own status bar, not a separate widget.
    EXPECT_EQ(window->statusLine, window->statusBar());
    EXPECT_GE(window->statusSidePanel->width(), 50);
    EXPECT_GT(window->statusText->width(), window->statusSidePanel->width());

    // Enlarged, the message and the preview take the room; fields only widen.
    const QSize least = window->size();
    // The rows of fixed height; equal values before and after the resize show that all the extra
    // room went to the message and the preview.
    const auto heights = [this] {
        return std::vector<int>{
            window->encryptionGroup->height(),  window->recipientGroup->height(),
            window->passwordGroup->height(),    window->buttonPanel->height(),
            window->destinationGroup->height(), window->websiteLink->height()};
    };
    const std::vector<int> before = heights();
    const QSize message = window->messageEdit->size();
    const QSize preview = window->previewFrame->size();
    // There are 300 more pixels of width and 200 of height. The message and preview sit side by
    // side, so each must take over 100 of the width, and both share the rows that grow, so each
    // must take over 150 of the height.
    window->resize(least + QSize(300, 200));
    // Lets the layout apply the new size before anything is measured.
    QApplication::processEvents();
    EXPECT_EQ(heights(), before);
    EXPECT_GT(window->messageEdit->width(), message.width() + 100);
    EXPECT_GT(window->messageEdit->height(), message.height() + 150);
    EXPECT_GT(window->previewFrame->width(), preview.width() + 100);
    EXPECT_GT(window->previewFrame->height(), preview.height() + 150);
    // Never smaller than the form.
    window->resize(least - QSize(100, 100));
    QApplication::processEvents();
    EXPECT_EQ(window->size(), least);

    EXPECT_EQ(window->hideButton->font().pixelSize(), 16);
    EXPECT_TRUE(window->hideButton->font().bold());
    EXPECT_TRUE(window->asymmetricRadio->isChecked());
    // The same 80 that the password caption counts against.
    EXPECT_EQ(window->passwordEdit->maxLength(), 80);
    EXPECT_TRUE(window->pictureNameEdit->isReadOnly());
    EXPECT_EQ(window->pictureNameEdit->text(), QStringLiteral("Select a picture"));
    EXPECT_EQ(window->previewLabel->toolTip(), QStringLiteral("Preview"));
    EXPECT_EQ(window->frenchFlagButton->toolTip(), QString::fromUtf8("Français"));
    EXPECT_EQ(window->englishFlagButton->toolTip(), QStringLiteral("English"));
    // The starting count is written with the English group separator, as 30,000.
    EXPECT_EQ(window->messageGroup->title(), QStringLiteral("Text ~ 30,000 characters resting"));
    // No picture is open yet, so erasing is off and the finish timer is idle.
    EXPECT_FALSE(window->erasePictureAction->isEnabled());
    EXPECT_FALSE(window->finishTimer->isActive());
    // Menu items whose windows are not plugged in stay disabled; the window's own are enabled.
    for (QAction* action : {window->createKeyAction, window->exportKeyAction, window->keysAction,
                            window->aboutAction}) {
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    }
    for (QWidget* control : {static_cast<QWidget*>(window->frenchFlagButton),
                             static_cast<QWidget*>(window->englishFlagButton),
                             static_cast<QWidget*>(window->websiteLink)}) {
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }
    EXPECT_TRUE(window->helpAction->isEnabled());
    EXPECT_TRUE(window->websiteAction->isEnabled());
}

TEST_F(WindowTest, OpenShowsThePictureAndCancelKeepsTheEarlierOne) {
    open(picture);
    // The filter handed to the dialog is a description and its patterns joined by a bar.
    EXPECT_EQ(dialogs->lastFilter, QStringLiteral("Image file JPEG (*.jpg)|*.jpg;*.jpeg"));
    EXPECT_EQ(window->pictureNameEdit->text(), QStringLiteral("photo.jpg"));
    EXPECT_EQ(window->picturePath(), picture);
    // pictureSize is the file's size in bytes.
    EXPECT_EQ(window->pictureSize(), test::readAll(picture).size());
    // Decoded off the GUI thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->previewLabel->pixmap().isNull(); }, 10000));
    // A tolerance of 6 on the blue channel allows for JPEG's lossy decoding.
    EXPECT_NEAR(window->previewLabel->pixmap().toImage().pixelColor(100, 60).blue(), 200, 6);
    EXPECT_TRUE(window->erasePictureAction->isEnabled());

    // A null answer queued for the next picture dialog acts as a cancel. The field and preview are
    // reset and erasing is disabled, while picturePath still names the earlier file.
    dialogs->pictures.push_back(std::nullopt);
    QTest::mouseClick(window->openButton, Qt::LeftButton);
    EXPECT_EQ(window->pictureNameEdit->text(), QStringLiteral("Select a picture"));
    EXPECT_TRUE(window->previewLabel->pixmap().isNull());
    EXPECT_EQ(window->picturePath(), picture);
    EXPECT_FALSE(window->erasePictureAction->isEnabled());

    // A file that does not decode leaves the preview empty but is still the picture.
    const QString broken = home.path(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    open(broken);
    EXPECT_EQ(window->pictureNameEdit->text(), QStringLiteral("broken.jpg"));
    EXPECT_TRUE(window->previewLabel->pixmap().isNull());
    // 13 is the byte length of "not a picture".
    EXPECT_EQ(window->pictureSize(), 13);
}

TEST_F(WindowTest, DroppingAJpegFileOpensIt) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(picture)});
    // As a drag arrives: enter, then drop, on the message field.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Both events go to the message field's viewport, which is where a text edit receives drags.
    // The drop opens the picture and inserts no text into the message.
    QApplication::sendEvent(window->messageEdit->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->messageEdit->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(window->picturePath(), picture);
    EXPECT_TRUE(window->messageEdit->toPlainText().isEmpty());

    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(home.path(QStringLiteral("notes.txt")))});
    // droppedPicture yields a path only for exactly one URL with a JPEG name: a .txt file or two
    // copies of the picture give nothing.
    EXPECT_FALSE(droppedPicture(&other).has_value());
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(picture), QUrl::fromLocalFile(picture)});
    EXPECT_FALSE(droppedPicture(&two).has_value());
    // The name check ignores letter case and also takes the .jpeg extension.
    EXPECT_TRUE(isJpegFileName(QStringLiteral("/a/B.JPEG")));
}

TEST_F(WindowTest, PasswordCaptionCountsAndMarksCapsLock) {
    struct Case {
        int length;
        bool caps;
        const char* caption;
    };
    // The "[MAJ]" mark appears whenever caps lock is on, and the count appears only once there is
    // text; 1 takes the singular and 2 or more the plural.
    const Case cases[] = {
        {0, false, "Password"},
        {0, true, "Password [MAJ]"},
        {1, false, "Password ~ 1/80 character"},
        {2, false, "Password ~ 2/80 characters"},
        {8, false, "Password ~ 8/80 characters"},
        {8, true, "Password [MAJ] ~ 8/80 characters"},
        {80, false, "Password ~ 80/80 characters"},
    };
    for (const Case& c : cases) {
        *capsLock = c.caps;
        window->passwordEdit->setText(QString(c.length, QLatin1Char('x')));
        window->onPasswordEdited();  // also when the text did not change
        EXPECT_EQ(window->passwordGroup->title(), QString::fromLatin1(c.caption)) << c.length;
    }
    window->setLanguage(Language::French);
    *capsLock = true;
    // The text changes from 80 letters to one, so setText alone updates the caption here, now with
    // the French label.
    window->passwordEdit->setText(QStringLiteral("x"));
    EXPECT_EQ(window->passwordGroup->title(),
              QStringLiteral("Mot de passe [MAJ] ~ 1/80 character"));

    // The lock watcher's event swaps the caption and tells the key window.
    QSignalSpy told(window.get(), &MainWindow::capsLockChanged);
    window->setLanguage(Language::English);
    *capsLock = false;
    // Called directly, in place of the watcher's event.
    window->onCapsLockChanged();
    EXPECT_EQ(window->passwordGroup->title(), QStringLiteral("Password"));
    ASSERT_EQ(told.count(), 1);
    // The signal's first argument carries the new lock state, false here.
    EXPECT_FALSE(told.front().front().toBool());
    // Even text set from code is cut to 80 characters by maxLength.
    window->passwordEdit->setText(QString(81, QLatin1Char('y')));
    EXPECT_EQ(window->passwordEdit->text().size(), 80);
}

TEST_F(WindowTest, MessageCaptionCountsCharactersAsStored) {
    // Counts of 1,000 and more use the window locale's group separator, so the expected captions
    // build them with windowLocale rather than fixed text.
    const QLocale locale = windowLocale(Language::English);
    struct Case {
        QString text;
        QString caption;
    };
    // Each letter counts one, so "a" leaves 29,999, while a line break counts two: 29,997 letters
    // plus a break make 29,999 and leave 1. Past the limit the count goes negative, so 30,001
    // letters give -1. Only 2 and above take the plural.
    const Case cases[] = {
        {QString(), QStringLiteral("Text ~ ") + locale.toString(30000) +
                        QStringLiteral(" characters resting")},
        {QStringLiteral("a"), QStringLiteral("Text ~ ") + locale.toString(29999) +
                                  QStringLiteral(" characters resting")},
        {QStringLiteral("ab"), QStringLiteral("Text ~ ") + locale.toString(29998) +
                                   QStringLiteral(" characters resting")},
        {QString(29998, QLatin1Char('m')), QStringLiteral("Text ~ 2 characters resting")},
        {QString(29999, QLatin1Char('m')), QStringLiteral("Text ~ 1 character resting")},
        {QString(29997, QLatin1Char('m')) + QLatin1Char('\n'),
         QStringLiteral("Text ~ 1 character resting")},
        {QString(30001, QLatin1Char('F')), QStringLiteral("Text ~ -1 character resting")},
    };
    for (const Case& c : cases) {
        window->messageEdit->setPlainText(c.text);
        EXPECT_EQ(window->messageGroup->title(), c.caption) << c.text.size();
    }
    // The French caption has its own words and uses the French locale's separator.
    window->setLanguage(Language::French);
    window->messageEdit->setPlainText(QStringLiteral("ab"));
    EXPECT_EQ(window->messageGroup->title(), QStringLiteral("Texte ~ ") +
                                                 windowLocale(Language::French).toString(29998) +
                                                 QString::fromUtf8(" caractères restants"));
}

TEST_F(WindowTest, TypingStopsAtTheStoredLimit) {
    window->messageEdit->setPlainText(QString(29999, QLatin1Char('m')));
    window->messageEdit->moveCursor(QTextCursor::End);
    // With 29,999 stored, a line break would bring the total to 30,001, so Return is refused and
    // the length stays the same.
    QTest::keyClick(window->messageEdit, Qt::Key_Return);  // a line break would need two
    EXPECT_EQ(window->messageEdit->storedLength(), 29999);
    QTest::keyClick(window->messageEdit, Qt::Key_Z);
    EXPECT_EQ(window->messageEdit->storedLength(), 30000);
    // A letter brings the total to 30,000, and the next letter is refused.
    QTest::keyClick(window->messageEdit, Qt::Key_Z);
    EXPECT_EQ(window->messageEdit->storedLength(), 30000);
    // At the limit the caption reads 0 with the singular.
    EXPECT_EQ(window->messageGroup->title(), QStringLiteral("Text ~ 0 character resting"));

    // Pasting keeps what fits.
    window->messageEdit->setPlainText(QString(29995, QLatin1Char('m')));
    window->messageEdit->moveCursor(QTextCursor::End);
    // Pasted after 29,995 letters, the CR LF becomes one "\n" in the field but counts two. So a
    // (29,996), b (29,997), the break (29,999) and c (30,000) fit, and "def" is dropped, which
    // right(4) == "ab\nc" checks.
    QApplication::clipboard()->setText(QStringLiteral("ab\r\ncdef"));
    window->messageEdit->paste();
    EXPECT_EQ(window->messageEdit->toPlainText().right(4), QStringLiteral("ab\nc"));
    EXPECT_EQ(window->messageEdit->storedLength(), 30000);
}

TEST_F(WindowTest, ClearAllEmptiesTheFormAndForgetsThePicture) {
    open(picture);
    window->symmetricRadio->setChecked(true);
    type(window->passwordEdit, QStringLiteral("secret"));
    type(window->messageEdit, QStringLiteral("text"));
    type(window->destinationEdit, QStringLiteral("dest"));
    // Triggered through the menu action, the same path the user takes.
    window->clearAllAction->trigger();

    EXPECT_TRUE(window->passwordEdit->text().isEmpty());
    EXPECT_TRUE(window->destinationEdit->text().isEmpty());
    EXPECT_TRUE(window->messageEdit->toPlainText().isEmpty());
    // Index -1 means no recipient is selected.
    EXPECT_EQ(window->recipientCombo->currentIndex(), -1);
    EXPECT_EQ(window->pictureNameEdit->text(), QStringLiteral("Select a picture"));
    EXPECT_TRUE(window->previewLabel->pixmap().isNull());
    EXPECT_EQ(window->messageGroup->title(), QStringLiteral("Text ~ 30,000 characters resting"));
    EXPECT_TRUE(window->picturePath().isEmpty());
    EXPECT_TRUE(window->destinationPath().isEmpty());
    EXPECT_EQ(window->pictureSize(), 0);
    EXPECT_EQ(window->hiddenFlag(), 0);
    // Clearing only forgets the picture; the file stays on disk.
    EXPECT_TRUE(QFile::exists(picture));
}

TEST_F(WindowTest, ErasePictureDeletesOnlyWhenAnsweredYes) {
    open(picture);
    // A no to the confirmation leaves both the file and the opened picture untouched.
    dialogs->nextAnswer = false;
    window->erasePictureAction->trigger();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, test::ShownDialog::Kind::Confirmation);
    EXPECT_EQ(dialogs->shown[0].text,
              QStringLiteral("Are you shure you want to erase this picture ?"));
    EXPECT_TRUE(QFile::exists(picture));
    EXPECT_EQ(window->picturePath(), picture);

    // A yes deletes the file and resets every picture field, including the erase action.
    dialogs->nextAnswer = true;
    window->erasePictureAction->trigger();
    EXPECT_FALSE(QFile::exists(picture));
    EXPECT_TRUE(window->picturePath().isEmpty());
    EXPECT_EQ(window->pictureNameEdit->text(), QStringLiteral("Select a picture"));
    EXPECT_TRUE(window->previewLabel->pixmap().isNull());
    EXPECT_FALSE(window->erasePictureAction->isEnabled());

    window->setLanguage(Language::French);
    window->onErasePictureTriggered();  // nothing opened: asks, then does nothing
    EXPECT_EQ(dialogs->lastText(),
              QString::fromUtf8("Êtes-vous sûr de vouloir effacer cette image ?"));
}

TEST_F(WindowTest, APictureThatCannotBeErasedStaysOpenedAndTheReasonIsShown) {
    open(picture);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->previewLabel->pixmap().isNull(); }, 10000));
    // Something the system refuses to delete as a file stands in the picture's place.
    ASSERT_TRUE(QFile::remove(picture));
    ASSERT_TRUE(QDir().mkpath(picture + QStringLiteral("/inside")));
    window->erasePictureAction->trigger();

    // errors() returns the texts of the error dialogs shown. There must be exactly one, and it
    // must carry text after the fixed prefix, the reason the removal failed.
    const std::vector<QString> shown = errors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown.front().startsWith(QStringLiteral("The picture cannot be erased: ")));
    EXPECT_GT(shown.front().size(), QStringLiteral("The picture cannot be erased: ").size());
    // The folder is untouched and the window keeps the picture as opened, preview included, so
    // erasing stays available.
    EXPECT_TRUE(QFileInfo(picture).isDir());
    EXPECT_EQ(window->picturePath(), picture);
    EXPECT_EQ(window->pictureNameEdit->text(), QStringLiteral("photo.jpg"));
    EXPECT_FALSE(window->previewLabel->pixmap().isNull());
    EXPECT_TRUE(window->erasePictureAction->isEnabled());
}

TEST_F(WindowTest, ModeButtonsSetTheFieldsAndTheStoredCipherType) {
    // Symmetric mode enables the password and disables the recipient list, gives the active field
    // a white background and stores cipher type 2.
    window->symmetricRadio->click();
    EXPECT_TRUE(window->passwordGroup->isEnabled());
    EXPECT_FALSE(window->recipientGroup->isEnabled());
    EXPECT_EQ(window->passwordEdit->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(setting("Type of Cipher").toInt(), 2);

    type(window->passwordEdit, QStringLiteral("secret"));
    // Returning to asymmetric empties the typed password and stores cipher type 1.
    window->asymmetricRadio->click();
    EXPECT_FALSE(window->passwordGroup->isEnabled());
    EXPECT_TRUE(window->recipientGroup->isEnabled());
    EXPECT_TRUE(window->passwordEdit->text().isEmpty());
    EXPECT_EQ(window->recipientCombo->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(setting("Type of Cipher").toInt(), 1);
}

TEST_F(WindowTest, MaskedPasswordShowsTheCurrencySignAndIsStored) {
    // The mask style shows each hidden character as U+00A4, the currency sign.
    EXPECT_EQ(window->passwordEdit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter),
              0xA4);
    // Each trigger flips the check mark, the echo mode and the stored "Password" value between 1
    // and 0.
    window->maskPasswordAction->trigger();
    EXPECT_TRUE(window->maskPasswordAction->isChecked());
    EXPECT_EQ(window->passwordEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(setting("Password").toInt(), 1);
    window->maskPasswordAction->trigger();
    EXPECT_EQ(window->passwordEdit->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(setting("Password").toInt(), 0);
}

class PublicKeyStoreTest : public WindowTest {
protected:
    // The loader must be set before WindowTest::SetUp builds the window, or the default store
    // would be read. Each record is three CR LF lines, name, address and key, and the second
    // record's name is empty.
    void SetUp() override {
        windowHooks.loadPublicKeyStore = [] {
            return parseStoreText(
                "Alice\r\nalice@example.org\r\nA1\r\n"
                "\r\nnobody@example.org\r\nB2\r\n"
                "Carol\r\ncarol@example.org\r\nC3\r\n");
        };
        WindowTest::SetUp();
    }
};

TEST_F(PublicKeyStoreTest, RecordsWithAnEmptyNameAreLeftOut) {
    // After leaving asymmetric mode and coming back, the list holds two items: the nameless record
    // is dropped, each item reads "name - address", and none is selected.
    window->symmetricRadio->click();
    window->asymmetricRadio->click();
    ASSERT_EQ(window->recipientCombo->count(), 2);
    EXPECT_EQ(window->recipientCombo->itemText(0), QStringLiteral("Alice - alice@example.org"));
    EXPECT_EQ(window->recipientCombo->itemText(1), QStringLiteral("Carol - carol@example.org"));
    EXPECT_EQ(window->recipientCombo->currentIndex(), -1);
}

}  // namespace
}  // namespace quillmark
