// Dialogs belong to the window they concern: parented to it, centred on it, wide enough for
// their title.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "gui_test_support.h"
#include "windows/dialog_service.h"
#include "windows/window_placement.h"

namespace quillmark {
namespace {

class DialogPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        main.setGeometry(300, 200, 480, 420);
        main.show();
        QApplication::setActiveWindow(&main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }

    // Runs `show` and, once its modal box is up, records the box and answers with `key`.
    template <typename Show>
    QRect boxWhile(Show show, Qt::Key key = Qt::Key_Escape) {
        QRect geometry;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            owner = box->parentWidget();
            title = box->windowTitle();
            geometry = box->frameGeometry();
            QTest::keyClick(box, key);
        });
        show();
        return geometry;
    }

    QWidget main;
    QWidget* owner = nullptr;
    QString title;
};

TEST_F(DialogPlacementTest, TheOwnerIsTheNearestWindowThatShows) {
    QDialog hidden(&main);  // a tool window not shown yet, like the key window at start
    QLineEdit field(&hidden);
    EXPECT_EQ(owningWindow(&field), &main);
    EXPECT_EQ(owningWindow(&hidden), &main);
    hidden.show();
    EXPECT_EQ(owningWindow(&field), &hidden);
    EXPECT_EQ(owningWindow(nullptr), QApplication::activeWindow());
}

TEST_F(DialogPlacementTest, BoxesOfAHiddenWindowShowCentredOnTheWindowThatShows) {
    QDialog hidden(&main);
    QtDialogService dialogs(&hidden);
    const QRect error = boxWhile([&] { dialogs.error(QStringLiteral("No")); });
    EXPECT_EQ(owner, &main);
    EXPECT_EQ(title, QApplication::applicationDisplayName());
    EXPECT_LE((error.center() - main.frameGeometry().center()).manhattanLength(), 2);

    // Short texts still leave the title bar room for the title and the window's buttons.
    const QFontMetrics metrics(main.font());
    EXPECT_GE(error.width(), metrics.horizontalAdvance(title) + 6 * metrics.height());

    // A question defaults to No: Enter answers it.
    bool answer = true;
    boxWhile([&] { answer = dialogs.confirm(QStringLiteral("Erase?")); }, Qt::Key_Return);
    EXPECT_FALSE(answer);
    EXPECT_EQ(owner, &main);
}

}  // namespace
}  // namespace quillmark
