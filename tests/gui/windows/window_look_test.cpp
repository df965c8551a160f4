// The window under the default style: frames that show whole, texts that fit, mnemonics.
#include <set>

#include <QApplication>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QStyleOptionGroupBox>

#include "window_fixture.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

using test::WindowTest;

// The frame a group box draws, in the coordinates of `in`.
QRect frameOf(QGroupBox* box, QWidget* in) {
    // initFrom copies the box's state, palette and font; the title and both sub-controls are added
    // so the style places the frame relative to the caption, as when it paints the box.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect frame =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    // subControlRect answers in the box's own coordinates; only the top-left corner is mapped into
    // `in`, since a move keeps the size.
    return QRect(box->mapTo(in, frame.topLeft()), frame.size());
}

TEST_F(WindowTest, GroupFramesHoldTheirFieldsAndShowAboveThePanel) {
    QWidget* client = window->centralWidget();
    const struct {
        QGroupBox* box;
        QWidget* field;
    } groups[] = {
        {window->recipientGroup, window->recipientCombo},
        {window->passwordGroup, window->passwordEdit},
        {window->messageGroup, window->messageEdit},
        {window->pictureGroup, window->pictureNameEdit},
        {window->destinationGroup, window->destinationEdit},
    };
    // Every frame and field is compared in the central widget's coordinates, so all boxes are
    // checked against the same button panel position.
    for (const auto& group : groups) {
        SCOPED_TRACE(group.box->objectName().toStdString());
        const QRect frame = frameOf(group.box, client);
        const QRect field(group.field->mapTo(client, QPoint(0, 0)), group.field->size());
        // The caption sits on the frame's top line; the field starts below it.
        EXPECT_LT(frame.top(), field.top());
        // The box's top edge lies above the frame because the upper part of the caption is drawn
        // there.
        EXPECT_GT(frame.top(), group.box->mapTo(client, QPoint(0, 0)).y());
        EXPECT_GT(frame.bottom(), field.bottom());
        EXPECT_LT(frame.bottom(), window->buttonPanel->y())
            << "the frame's bottom line hides under the panel";
    }
}

TEST_F(WindowTest, StatusTextHasRoomForItsDescenders) {
    // contentsRect leaves out the label's margins and frame, so this fails when they leave less
    // than one full line height, ascent plus descent, for the text.
    EXPECT_GE(window->statusText->contentsRect().height(),
              window->statusText->fontMetrics().height());
    const QRect panel(window->statusText->mapTo(window->statusLine, QPoint(0, 0)),
                      window->statusText->size());
    EXPECT_TRUE(window->statusLine->rect().contains(panel));
}

TEST_F(WindowTest, ALongPictureNameShowsItsBeginning) {
    const QString name =
        QStringLiteral("holiday photograph of the whole family on the beach at sunset.jpg");
    const QString path = home.path(name);
    writePicture(path);
    open(path);
    EXPECT_EQ(window->pictureNameEdit->text(), name);
    // A cursor at 0 makes the line edit scroll to the start of the name; with the cursor at the
    // end only the tail would show.
    EXPECT_EQ(window->pictureNameEdit->cursorPosition(), 0);
}

TEST_F(WindowTest, MnemonicsAreDistinctInEachLanguage) {
    for (QToolButton* flag : {window->englishFlagButton, window->frenchFlagButton}) {
        SCOPED_TRACE(flag->toolTip().toStdString());
        flag->click();
        // The controls reached from anywhere in the window with Alt: menus and the three buttons.
        const QStringList windowWide = {window->optionsMenu->title(), window->toolsMenu->title(),
                                        window->helpMenu->title(),    window->hideButton->text(),
                                        window->showButton->text(),   window->openButton->text()};
        std::set<int> keys;
        for (const QString& caption : windowWide) {
            // mnemonic returns Alt plus the letter after the ampersand, or an empty sequence when
            // the caption has none; toCombined turns the first key into one int, so the set
            // catches two captions sharing a letter.
            const QKeySequence key = QKeySequence::mnemonic(caption);
            ASSERT_FALSE(key.isEmpty()) << caption.toStdString();
            EXPECT_TRUE(keys.insert(key[0].toCombined()).second) << caption.toStdString();
        }
        // Menu items need only differ within their own menu, since a menu's mnemonics act only
        // while that menu is open.
        for (QMenu* menu : {window->optionsMenu, window->toolsMenu, window->helpMenu}) {
            std::set<int> items;
            for (QAction* action : menu->actions()) {
                const QKeySequence key = QKeySequence::mnemonic(action->text());
                ASSERT_FALSE(key.isEmpty()) << action->text().toStdString();
                EXPECT_TRUE(items.insert(key[0].toCombined()).second)
                    << action->text().toStdString();
            }
        }
    }
}

TEST_F(WindowTest, AltAndTheMarkedLetterPressesTheButton) {
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The key goes to the window handle rather than to a widget, so it passes through the window's
    // shortcut handling as a real key press would.
    QTest::keyClick(window->windowHandle(), Qt::Key_S,
                    Qt::AltModifier);  // SHOW, with no picture opened
    // The button shows itself pressed for a moment before it clicks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors().empty(); }, 5000));
    ASSERT_EQ(errors().size(), 1u);
    // With no picture open, SHOW reports the no-image error, which proves the mnemonic reached the
    // SHOW button and not another one.
    EXPECT_EQ(errors()[0], qtText(texts::noImageOpened, Language::English));
}

TEST_F(WindowTest, TheWindowHasItsOwnIcon) {
    // Set once the window has painted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->windowIcon().isNull(); }, 5000));
    // A null pixmap at 32 by 32 would mean an icon object with no image usable at that size.
    EXPECT_FALSE(window->windowIcon().pixmap(32, 32).isNull());
}

}  // namespace
}  // namespace quillmark
