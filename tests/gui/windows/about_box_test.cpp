#include <QLabel>
#include <QTest>
#include <QUrl>

#include "gui_test_support.h"
#include "widgets/scrolling_credits.h"
#include "windows/about_box.h"

namespace quillmark {
namespace {

class AboutBoxTest : public ::testing::Test {
protected:
    std::vector<QUrl> opened;
    TAbout about{[this](const QUrl& url) {
        opened.push_back(url);
        return true;
    }};
};

TEST_F(AboutBoxTest, TheBoxCarriesItsCreditsOverItsPicture)
{
    EXPECT_EQ(about.size(), QSize(169, 121));
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(about.ScrollingCredits1->geometry(), QRect(0, 0, 169, 121));
    EXPECT_EQ(about.StaticText1->geometry(), QRect(160, -5, 9, 17));
    EXPECT_EQ(about.StaticText1->text(), QStringLiteral("X"));
    EXPECT_EQ(about.StaticText1->toolTip(), QStringLiteral("Close"));
    EXPECT_EQ(about.ScrollingCredits1->CreditsFont().pixelSize(), 13);
    EXPECT_EQ(about.ScrollingCredits1->CreditsFontColor(), QColor(Qt::black));
    // Our own picture, decoded by the preview decoder when the box first shows.
    EXPECT_TRUE(about.ScrollingCredits1->BackgroundImage().isNull());
    about.show();
    const QImage picture = about.ScrollingCredits1->BackgroundImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(169, 121));

    const QStringList lines = TAbout::creditLines();
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("&b&uQuillmark"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("&bORVELANE")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("&bv")));
    for (const int link : {8, 9}) {
        EXPECT_TRUE(lines[link].startsWith(QStringLiteral("&b&u&c0,255,255;")));
    }
    EXPECT_EQ(about.ScrollingCredits1->Credits(), lines);
}

TEST_F(AboutBoxTest, ShowingScrollsAndEveryWayOfClosingStopsTheTimer)
{
    const auto showBox = [this] {
        about.show();
        EXPECT_TRUE(about.ScrollingCredits1->Animate());
        EXPECT_TRUE(about.ScrollingCredits1->timerActive());
        EXPECT_EQ(about.ScrollingCredits1->scrollPosition(),
                  about.ScrollingCredits1->lineHeight() + TAbout::kHeight);
    };
    showBox();
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.ScrollingCredits1->Animate());
    EXPECT_FALSE(about.ScrollingCredits1->timerActive());

    showBox();
    QTest::mouseClick(about.StaticText1, Qt::LeftButton, {}, QPoint(4, 10));
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.ScrollingCredits1->timerActive());

    showBox();
    about.hide();
    EXPECT_FALSE(about.ScrollingCredits1->timerActive());
}

TEST_F(AboutBoxTest, ClickingTheCreditsOpensTheWebSite)
{
    about.show();
    QTest::mouseClick(about.ScrollingCredits1, Qt::LeftButton, {}, QPoint(80, 60));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().scheme(), QStringLiteral("https"));
    EXPECT_TRUE(about.isVisible());
}

}  // namespace
}  // namespace quillmark
