/*
 * Tests AboutBox, a frameless 169 by 121 window filled by a ScrollingCredits, with a close button
 * in its top right corner. The fixture passes a URL opener that records each URL, so clicking the
 * credits can be checked without a browser. The tests cover the layout and the ten credit lines,
 * and that the background picture is decoded only on first show. They also check that each way of
 * closing stops the scroll timer, that the box centres on the active window, and that a click
 * opens an https site.
 */
#include "windows/about_box.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "gui_test_support.h"
#include "widgets/scrolling_credits.h"

namespace quillmark {
namespace {

class AboutBoxTest : public ::testing::Test {
protected:
    std::vector<QUrl> opened;
    // Declared after opened, so the box is destroyed before the vector its callback appends to.
    AboutBox about{[this](const QUrl& url) {
        opened.push_back(url);
        return true;
    }};
};

TEST_F(AboutBoxTest, TheBoxCarriesItsCreditsOverItsPicture) {
    EXPECT_EQ(about.size(), QSize(169, 121));
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(about.credits->geometry(), QRect(0, 0, 169, 121));
    // A close button in the top right corner, over the credits.
    const QRect close = about.closeMark->geometry();
    // QRect::topRight is (x + width - 1, top), so 168 is the last column of the 169-wide box.
    EXPECT_EQ(close.topRight(), QPoint(168, 0));
    EXPECT_LE(close.width(), 24);
    EXPECT_FALSE(about.closeMark->icon().isNull());
    EXPECT_EQ(about.closeMark->toolTip(), QStringLiteral("Close"));
    EXPECT_EQ(about.closeMark->accessibleName(), QStringLiteral("Close"));
    EXPECT_TRUE(about.closeMark->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(about.credits->creditsFont().pixelSize(), 13);
    EXPECT_EQ(about.credits->creditsFontColor(), QColor(Qt::black));
    // Our own picture, decoded by the preview decoder when the box first shows.
    EXPECT_TRUE(about.credits->backgroundImage().isNull());
    about.show();
    const QImage picture = about.credits->backgroundImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(169, 121));

    const QStringList lines = AboutBox::creditLines();
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("&b&uQuillmark"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("&bORVELANE")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("&bv")));
    for (const int link : {8, 9}) {
        EXPECT_TRUE(lines[link].startsWith(QStringLiteral("&b&u&c0,255,255;")));
    }
    EXPECT_EQ(about.credits->credits(), lines);
}

TEST_F(AboutBoxTest, ShowingScrollsAndEveryWayOfClosingStopsTheTimer) {
    const auto showBox = [this] {
        about.show();
        EXPECT_TRUE(about.credits->isAnimated());
        EXPECT_TRUE(about.credits->timerActive());
        // Expected start = one line height + kHeight, which puts the first line one line below the
        // bottom edge.
        EXPECT_EQ(about.credits->scrollPosition(), about.credits->lineHeight() + AboutBox::kHeight);
    };
    showBox();
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.credits->isAnimated());
    EXPECT_FALSE(about.credits->timerActive());

    showBox();
    QTest::mouseClick(about.closeMark, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.credits->timerActive());

    showBox();
    about.closeMark->setFocus();
    QTest::keyClick(about.closeMark, Qt::Key_Space);
    EXPECT_FALSE(about.isVisible());

    showBox();
    // A plain hide also stops the timer, so stopping follows visibility rather than any one
    // closing action.
    about.hide();
    EXPECT_FALSE(about.credits->timerActive());
}

TEST_F(AboutBoxTest, TheBoxShowsCentredOnTheWindowItWasOpenedFrom) {
    QWidget main;
    main.setGeometry(500, 300, 480, 420);
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    about.show();
    // Within 2 pixels, allowing for rounding when odd sizes are halved.
    EXPECT_LE((about.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(),
              2);
}

TEST_F(AboutBoxTest, ClickingTheCreditsOpensTheWebSite) {
    about.show();
    // (80, 60) is near the middle of the credits, clear of the close button in the corner.
    QTest::mouseClick(about.credits, Qt::LeftButton, {}, QPoint(80, 60));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().scheme(), QStringLiteral("https"));
    EXPECT_TRUE(about.isVisible());
}

}  // namespace
}  // namespace quillmark
