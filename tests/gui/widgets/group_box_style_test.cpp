/*
 * Checks how GroupBoxStyle lays out a titled group box. The caption rectangle must straddle the
 * frame's top line, and the frame must reach the box's bottom. In the grabbed image, the line must
 * be drawn on both sides of the caption but not in the columns just outside it.
 */
#include <QGroupBox>
#include <QImage>
#include <QStyleOption>

#include "gui_test_support.h"
#include "widgets/group_box_style.h"

namespace quillmark {
namespace {

TEST(GroupBoxStyle, TheCaptionSitsOnTheFrameLineWhichBreaksAroundIt)
{
    GroupBoxStyle style;
    QGroupBox box(QStringLiteral("Password"));
    box.setStyle(&style);
    box.setGeometry(0, 0, 200, 49);
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect caption = style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    const QRect frame = style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &box);
    EXPECT_TRUE(caption.top() < frame.top() && frame.top() < caption.bottom()) << "the caption straddles the line";
    EXPECT_EQ(frame.bottom(), box.rect().bottom());

    const QImage drawn = box.grab().toImage();
    // Pixel (100, 30) lies inside the frame below the caption line, so it gives the background
    // colour.
    const QColor background = drawn.pixelColor(100, 30);
    const auto lineAt = [&](int x) { return drawn.pixelColor(x, frame.top()) != background; };
    EXPECT_TRUE(lineAt(caption.right() + 20));
    EXPECT_TRUE(lineAt(caption.left() - 4));
    EXPECT_FALSE(lineAt(caption.left() - 1));
    EXPECT_FALSE(lineAt(caption.right() + 1));
    box.setStyle(nullptr);
}

}  // namespace
}  // namespace quillmark
