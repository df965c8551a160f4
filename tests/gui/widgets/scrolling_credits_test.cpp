/*
 * Tests ScrollingCredits and its line markup parser. parseCreditMarkup turns a line with ampersand
 * commands into its text plus bold, italic, underline and an optional colour. The fixture sets up
 * a shown 169 by 121 control with three lines in a font whose line is 16 pixels high. The tests
 * drive the animation by calling tick directly instead of waiting on the timer. They check where
 * scrolling starts and loops, which signals report lines and cycles, how hiding and showing resets
 * it, and what is painted.
 */
#include "widgets/scrolling_credits.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>

#include "gui_test_support.h"

namespace quillmark {
namespace {

TEST(CreditMarkup, CommandsStyleTheWholeLine) {
    struct Case {
        const char* line;
        const char* text;
        bool bold, italic, underline;
        std::optional<QColor> color;
    };
    // Commands apply to the whole line wherever they appear, in either case, and && yields a
    // literal &. Unknown commands such as &z and a trailing & are dropped. A &c with no closing ;
    // drops only the command, keeping the numbers as text.
    const Case cases[] = {
        {"&&b", "&b", false, false, false, std::nullopt},
        {"&b&uQuillmark", "Quillmark", true, false, true, std::nullopt},
        {"&I&Bmixed &Ucase", "mixed case", true, true, true, std::nullopt},
        {"&c255,0,0;red", "red", false, false, false, QColor(255, 0, 0)},
        {"red at the end&c255,0,0;", "red at the end", false, false, false, QColor(255, 0, 0)},
        {"&c0,255,255;&bsite", "site", true, false, false, QColor(0, 255, 255)},
        {"a&zb&", "ab", false, false, false, std::nullopt},
        // Malformed colours leave the font's colour; the numbers are dropped up to ";".
        {"&c256,0,0;x", "x", false, false, false, std::nullopt},
        {"&c1,2;x", "x", false, false, false, std::nullopt},
        {"&c1,2,3,4;x", "x", false, false, false, std::nullopt},
        {"&c1,,3;x", "x", false, false, false, std::nullopt},
        {"&c 1,2,3;x", "x", false, false, false, std::nullopt},
        {"&c0001,2,3;x", "x", false, false, false, std::nullopt},
        {"&c255,0,0;&cred;x", "x", false, false, false, std::nullopt},
        {"&c1,2,3 without end", "1,2,3 without end", false, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CreditLine line = parseCreditMarkup(QString::fromUtf8(c.line));
        EXPECT_EQ(line.text, QString::fromUtf8(c.text));
        EXPECT_EQ(line.bold, c.bold);
        EXPECT_EQ(line.italic, c.italic);
        EXPECT_EQ(line.underline, c.underline);
        EXPECT_EQ(line.color, c.color);
    }
}

// The pixel size at which the font's line is `height` pixels high.
QFont fontOfLineHeight(int height) {
    // Tries pixel sizes 4 to 39 for a 16-pixel line height so the scroll arithmetic below stays
    // exact whatever the font rendering. If none fits, ADD_FAILURE reports it and the last size
    // tried is returned.
    QFont font(QStringLiteral("Liberation Sans"));
    for (int size = 4; size < 40; ++size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() == height) {
            return font;
        }
    }
    ADD_FAILURE() << "no font size gives lines of " << height << " pixels";
    return font;
}

class ScrollingCreditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        credits.resize(169, 121);
        // Set first so lineHeight comes from this font; the control's own font is then made 40
        // pixels to show it is ignored.
        credits.setCreditsFont(fontOfLineHeight(16), Qt::white);
        // The control's own font must not matter.
        QFont large = credits.font();
        large.setPixelSize(40);
        credits.setFont(large);
        credits.setCredits(
            {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")});
        credits.show();
        // Lines are reported as they are painted, which needs a window on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&credits));
    }

    // Exact-colour scan of every pixel, used where the text's position is not pinned down.
    bool hasPixel(const QImage& image, QColor color) const {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == color) return true;
            }
        }
        return false;
    }

    ScrollingCredits credits;
};

TEST_F(ScrollingCreditsTest, ThreeLinesScrollFromOneLineBelowAndLoop) {
    ASSERT_EQ(credits.lineHeight(), 16);
    QSignalSpy shownLines(&credits, &ScrollingCredits::creditShown);
    QSignalSpy cycles(&credits, &ScrollingCredits::lastCreditPassed);
    credits.setAnimated(true);
    EXPECT_EQ(credits.scrollPosition(), 137);
    EXPECT_TRUE(credits.timerActive());
    EXPECT_EQ(credits.interval(), 50u);

    // One pixel a tick until the last line has left the top: Y = -48 still belongs to the cycle.
    for (int tick = 0; tick < 137 + 48 + 1; ++tick) {
        // 137 + 48 + 1 = 186 ticks move the position from 137 to -49. Three 16-pixel lines span
        // 48, and the cycle signal has still not fired.
        credits.tick();
    }
    EXPECT_EQ(credits.scrollPosition(), -49);
    EXPECT_EQ(cycles.count(), 0);
    ASSERT_EQ(shownLines.count(), 3);
    EXPECT_EQ(shownLines[0][0].toString(), QStringLiteral("first"));
    EXPECT_EQ(shownLines[2][0].toString(), QStringLiteral("third"));

    credits.tick();
    EXPECT_EQ(cycles.count(), 1);
    // The loop restarts at the control height, 121, rather than at the first start of 137.
    EXPECT_EQ(credits.scrollPosition(), 121);
    // The next cycle reports its lines again, the first included.
    for (int tick = 0; tick < 30; ++tick) {
        // Thirty ticks take the first line from 121 to 91, into view, where it is reported again
        // as the fourth creditShown.
        credits.tick();
    }
    ASSERT_GE(shownLines.count(), 4);
    EXPECT_EQ(shownLines[3][0].toString(), QStringLiteral("first"));
}

TEST_F(ScrollingCreditsTest, SetVisibleWhileAnimatingStopsAndRestartsFromTheBottom) {
    credits.setAnimated(true);
    for (int tick = 0; tick < 20; ++tick) {
        credits.tick();
    }
    credits.setCreditsVisible(false);
    EXPECT_FALSE(credits.timerActive());
    EXPECT_FALSE(credits.isVisible());
    credits.setCreditsVisible(true);
    EXPECT_TRUE(credits.timerActive());
    // Showing again restarts from the bottom edge, 121, with lastShown reset to -1.
    EXPECT_EQ(credits.scrollPosition(), 121);
    EXPECT_EQ(credits.lastShown(), -1);

    credits.setAnimated(false);
    credits.setCreditsVisible(false);
    credits.setCreditsVisible(true);
    EXPECT_FALSE(credits.timerActive());
}

TEST_F(ScrollingCreditsTest, LinesAreDrawnInTheirColourOverTheBackground) {
    credits.setShowBorder(false);
    credits.setBackgroundColor(Qt::black);
    credits.setCreditsFont(credits.creditsFont(), QColor(0, 255, 0));
    // The first line's colour command at its end paints it red; the second's malformed &c999;
    // leaves the font's green.
    credits.setCredits({QStringLiteral("MMMM&c255,0,0;"), QStringLiteral("&c999;MMMM")});
    const QImage image = credits.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(hasPixel(image, QColor(255, 0, 0)));
    EXPECT_TRUE(hasPixel(image, QColor(0, 255, 0)));
    // Not animating: the text starts 4 pixels below the top.
    for (int y = 0; y < ScrollingCredits::kTopMargin; ++y) {
        // Every pixel in the top kTopMargin rows must still be the black background, because still
        // text starts that far down.
        for (int x = 0; x < image.width(); ++x) {
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
        }
    }

    credits.setShowBorder(true);
    credits.setBorderColor(Qt::blue);
    credits.setBackgroundImage(QImage());
    const QImage framed = credits.grab().toImage();
    // (0, 60) on the left edge and (168, 120) at the bottom-right corner of the 169 by 121 control
    // must show the blue border.
    EXPECT_EQ(framed.pixelColor(0, 60), QColor(Qt::blue));
    EXPECT_EQ(framed.pixelColor(168, 120), QColor(Qt::blue));
}

}  // namespace
}  // namespace quillmark
