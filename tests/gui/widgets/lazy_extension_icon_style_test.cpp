/*
 * Tests LazyExtensionIconStyle, which wraps a base style. The two toolbar extension icons it
 * returns must not ask the base style for anything until first drawn; then they ask once and match
 * Fusion's own. CountingStyle is a Fusion proxy that bumps a caller-owned counter on each
 * standardIcon call, so the tests can see exactly when the base is asked. A second test installs
 * the style application-wide, then checks what newApplicationStyle builds.
 */
#include "widgets/lazy_extension_icon_style.h"

#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>

#include "gui_test_support.h"
#include "widgets/application_style.h"

namespace quillmark {
namespace {

// Fusion, counting the standard icons asked of it.
class CountingStyle final : public QProxyStyle {
public:
    explicit CountingStyle(int& asked)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), asked_(asked) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        ++asked_;
        return QProxyStyle::standardIcon(icon, option, widget);
    }

private:
    // A reference to the test's counter, which must outlive the style.
    int& asked_;
};

QImage pixelsOf(const QIcon& icon) {
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(LazyExtensionIconStyle, ExtensionArrowsAreReadOnceWhenFirstDrawnAndLookAsTheStylesOwn) {
    int asked = 0;
    LazyExtensionIconStyle style(new CountingStyle(asked));
    for (const auto kind :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        asked = 0;
        const QIcon icon = style.standardIcon(kind);
        // Drawing the copy first, then the original, shows that both share one loaded result and
        // the base is asked only once.
        const QIcon copy = icon;  // a button keeps copies
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(asked, 0) << "read before it was drawn";

        const QImage drawn = pixelsOf(copy);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(pixelsOf(icon), drawn);
        EXPECT_EQ(asked, 1) << "read again";
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        EXPECT_EQ(drawn, pixelsOf(fusion->standardIcon(kind)));
        EXPECT_FALSE(drawn.isNull());
    }
    asked = 0;
    EXPECT_FALSE(style.standardIcon(QStyle::SP_MessageBoxWarning).isNull());
    EXPECT_EQ(asked, 1) << "other icons are the style's, at once";
}

TEST(LazyExtensionIconStyle,
     AMenuBarBuiltUnderItAsksForNoIconAndWindowStylesAreMadeFromTheStyleBeneath) {
    int asked = 0;
    // The application takes ownership of the style; the last line restores plain Fusion for later
    // tests.
    QApplication::setStyle(new LazyExtensionIconStyle(new CountingStyle(asked)));
    {
        QMenuBar bar;
        bar.addMenu(QStringLiteral("Options"));
        bar.resize(200, 24);
        bar.grab();
        EXPECT_EQ(asked, 0);
    }
    std::unique_ptr<QStyle> made(newApplicationStyle());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), QStringLiteral("fusion"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

}  // namespace
}  // namespace quillmark
