#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "gui_test_support.h"
#include "widgets/hyperlink_label.h"

namespace quillmark {
namespace {

// Counts the text drawings of one paint.
class CountingHyperLink final : public TVrHyperLink {
public:
    using TVrHyperLink::TVrHyperLink;
    int draws = 0;

protected:
    void drawTextAt(QPainter& painter, const QRect& rect, int flags) override
    {
        ++draws;
        TVrHyperLink::drawTextAt(painter, rect, flags);
    }
};

QColor corner(TVrHyperLink& link)
{
    return link.grab().toImage().pixelColor(1, 1);
}

void enter(TVrHyperLink& link)
{
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&link, &event);
}

void leave(TVrHyperLink& link)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&link, &event);
}

TEST(HyperLink, DefaultsFollowTheColourLayoutBlueInTheHighByte)
{
    TVrHyperLink link;
    EXPECT_EQ(link.ColorEnter(), QColor(0, 0, 255));
    EXPECT_EQ(link.ColorLeave(), QColor(0, 0, 0));
    EXPECT_EQ(link.FontEnterColor(), QColor(0, 255, 0));
    EXPECT_EQ(link.FontLeaveColor(), QColor(0, 128, 0));
    EXPECT_EQ(link.Outline().color, QColor(0, 0, 128));
    EXPECT_TRUE(link.FontEnter().bold() && link.FontEnter().underline());
    EXPECT_EQ(link.FontEnter().pointSize(), 12);
    EXPECT_EQ(colorFromBgr(8453888), QColor(0, 255, 128));
    EXPECT_EQ(colorFromBgr(16744448), QColor(0, 128, 255));
}

TEST(HyperLink, EnterAndLeavePaintTheirColoursButADisabledLabelStaysLeft)
{
    TVrHyperLink link;
    link.resize(120, 20);
    link.setCaption(QStringLiteral("credit"));
    link.setColorLeave(QColor(10, 20, 30));
    link.setColorEnter(QColor(200, 100, 50));

    EXPECT_EQ(corner(link), QColor(10, 20, 30));
    enter(link);
    EXPECT_TRUE(link.mouseInside());
    EXPECT_EQ(corner(link), QColor(200, 100, 50));
    leave(link);
    EXPECT_FALSE(link.mouseInside());
    EXPECT_EQ(corner(link), QColor(10, 20, 30));

    link.setEnabled(false);
    enter(link);
    EXPECT_TRUE(link.mouseInside());
    EXPECT_EQ(corner(link), QColor(10, 20, 30));
}

TEST(HyperLink, OutlineOfWidthTwoIsDrawnSixteenTimesBeforeTheText)
{
    CountingHyperLink link;
    link.resize(120, 20);
    link.setCaption(QStringLiteral("credit"));
    link.setOutline({QColor(0, 0, 128), true, 2});
    link.grab();
    EXPECT_EQ(link.draws, 17);

    link.draws = 0;
    link.setOutline({QColor(0, 0, 128), false, 2});
    link.grab();
    EXPECT_EQ(link.draws, 1);
}

TEST(HyperLink, TransparentLabelPaintsNoBackground)
{
    TVrHyperLink link;
    link.resize(60, 20);
    link.setTransparent(true);
    QImage image(60, 20, QImage::Format_ARGB32);
    image.fill(QColor(1, 2, 3));
    link.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(1, 1), QColor(1, 2, 3));
}

TEST(HyperLink, ClickSignalsOnRelease)
{
    TVrHyperLink link;
    link.resize(60, 20);
    QSignalSpy clicks(&link, &TVrHyperLink::OnClick);
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
}  // namespace quillmark
