/*
 * Tests the Help and web-site actions through the fixture's recording URL opener. Help copies the
 * current language's page from the program folder to a cache file with an .html name and opens
 * that file. A page missing for the chosen language is reported in that language, and nothing is
 * opened. The menu item and the credit link both open one https address, and that address is named
 * in the error when the opener reports failure.
 */
#include <QDir>
#include <QFileInfo>

#include "texts/messages.h"
#include "widgets/hyperlink_label.h"
#include "window_fixture.h"

namespace quillmark {
namespace {

using test::WindowTest;

TEST_F(WindowTest, HelpOpensThePageOfTheLanguageAsHtmlAndAMissingPageIsReported) {
    const QByteArray page = "<html><body>Help</body></html>";
    ASSERT_TRUE(QDir().mkpath(home.path(QStringLiteral("program"))));
    QFile help(home.path(QStringLiteral("program/Help.hta")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write(page);
    help.close();

    window->helpAction->trigger();
    ASSERT_EQ(opener->opened.size(), 1u);
    const QUrl url = opener->opened.front();
    ASSERT_TRUE(url.isLocalFile());
    // Under a name that browsers take for HTML, in the user's cache folder.
    EXPECT_EQ(QFileInfo(url.toLocalFile()).fileName(), QStringLiteral("Help.html"));
    EXPECT_TRUE(url.toLocalFile().startsWith(home.path(QStringLiteral("cache"))));
    EXPECT_EQ(test::readAll(url.toLocalFile()), page);
    EXPECT_TRUE(errors().empty());

    // Only the English page exists, so switching to French makes Help look for Aide.hta; the count
    // stays at one because nothing new is opened.
    window->onFrenchFlagClicked();
    window->helpAction->trigger();
    EXPECT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(errors(),
              std::vector<QString>{QStringLiteral("La page d'aide est introuvable: Aide.hta")});
}

TEST_F(WindowTest, TheWebSiteOpensFromTheMenuAndTheCreditLine) {
    window->websiteAction->trigger();
    QTest::mouseClick(window->websiteLink, Qt::LeftButton);
    ASSERT_EQ(opener->opened.size(), 2u);
    EXPECT_EQ(opener->opened[0], opener->opened[1]);
    EXPECT_EQ(opener->opened[0].scheme(), QStringLiteral("https"));
    EXPECT_TRUE(errors().empty());

    // A desktop that cannot open it: the user learns which address to open by hand.
    opener->succeeds = false;
    window->websiteAction->trigger();
    EXPECT_EQ(errors(),
              std::vector<QString>{QStringLiteral("No program of the desktop could open: ") +
                                   opener->opened[0].toString()});
}

}  // namespace
}  // namespace quillmark
