/*
 * Tests HyperlinkLabel's default colours and font, its hover painting, outline drawing,
 * transparency and click signal. Helpers send enter and leave events straight to the label and
 * read its top-left pixel from a grab, so no real mouse is needed. A subclass overrides drawTextAt
 * to count how many text drawings one paint makes.
 */
#include "widgets/hyperlink_label.h"

#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "gui_test_support.h"

namespace quillmark {
namespace {

// Counts the text drawings of one paint.
class CountingHyperlinkLabel final : public HyperlinkLabel {
public:
    using HyperlinkLabel::HyperlinkLabel;
    // Public so a test can read the count and reset it between grabs.
    int draws = 0;

protected:
    void drawTextAt(QPainter& painter, const QRect& rect, int flags) override {
        ++draws;
        HyperlinkLabel::drawTextAt(painter, rect, flags);
    }
};

// Pixel (1, 1) sits in the background, clear of the text, so it shows the current background
// colour.
QColor corner(HyperlinkLabel& link) { return link.grab().toImage().pixelColor(1, 1); }

void enter(HyperlinkLabel& link) {
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&link, &event);
}

void leave(HyperlinkLabel& link) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&link, &event);
}

TEST(HyperlinkLabel, DefaultsFollowTheColourLayoutBlueInTheHighByte) {
    HyperlinkLabel link;
    EXPECT_EQ(link.hoverBackground(), QColor(0, 0, 255));
    EXPECT_EQ(link.normalBackground(), QColor(0, 0, 0));
    EXPECT_EQ(link.hoverFontColor(), QColor(0, 255, 0));
    EXPECT_EQ(link.normalFontColor(), QColor(0, 128, 0));
    EXPECT_EQ(link.outline().color, QColor(0, 0, 128));
    EXPECT_TRUE(link.hoverFont().bold() && link.hoverFont().underline());
    EXPECT_EQ(link.hoverFont().pointSize(), 12);
    // Worked: 8453888 is 0x80FF00. With blue in the high byte, red is 0x00, green 0xFF and blue
    // 0x80, giving QColor(0, 255, 128).
    EXPECT_EQ(colorFromBgr(8453888), QColor(0, 255, 128));
    EXPECT_EQ(colorFromBgr(16744448), QColor(0, 128, 255));
}

TEST(HyperlinkLabel, EnterAndLeavePaintTheirColoursButADisabledLabelStaysLeft) {
    HyperlinkLabel link;
    link.resize(120, 20);
    link.setText(QStringLiteral("credit"));
    link.setNormalBackground(QColor(10, 20, 30));
    link.setHoverBackground(QColor(200, 100, 50));

    EXPECT_EQ(corner(link), QColor(10, 20, 30));
    enter(link);
    EXPECT_TRUE(link.mouseInside());
    EXPECT_EQ(corner(link), QColor(200, 100, 50));
    leave(link);
    EXPECT_FALSE(link.mouseInside());
    EXPECT_EQ(corner(link), QColor(10, 20, 30));

    // Disabled, the label still records that the mouse is inside but keeps painting the normal
    // background.
    link.setEnabled(false);
    enter(link);
    EXPECT_TRUE(link.mouseInside());
    EXPECT_EQ(corner(link), QColor(10, 20, 30));
}

TEST(HyperlinkLabel, OutlineOfWidthTwoIsDrawnSixteenTimesBeforeTheText) {
    CountingHyperlinkLabel link;
    link.resize(120, 20);
    link.setText(QStringLiteral("credit"));
    // With the outline on at width 2, sixteen outline drawings precede the text's own, making 17.
    // Turned off, only the text is drawn.
    link.setOutline({QColor(0, 0, 128), true, 2});
    link.grab();
    EXPECT_EQ(link.draws, 17);

    link.draws = 0;
    link.setOutline({QColor(0, 0, 128), false, 2});
    link.grab();
    EXPECT_EQ(link.draws, 1);
}

TEST(HyperlinkLabel, TransparentLabelPaintsNoBackground) {
    HyperlinkLabel link;
    link.resize(60, 20);
    link.setTransparent(true);
    QImage image(60, 20, QImage::Format_ARGB32);
    image.fill(QColor(1, 2, 3));
    // Rendered onto an image filled with (1, 2, 3), so any painted background would change pixel
    // (1, 1).
    link.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(1, 1), QColor(1, 2, 3));
}

TEST(HyperlinkLabel, ClickSignalsOnRelease) {
    HyperlinkLabel link;
    link.resize(60, 20);
    QSignalSpy clicks(&link, &HyperlinkLabel::clicked);
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
}  // namespace quillmark
