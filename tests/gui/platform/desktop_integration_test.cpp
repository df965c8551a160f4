#include "platform/desktop_integration.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "gui_test_support.h"

namespace quillmark {
namespace {

using namespace desktop_files;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DesktopIntegrationTest : public ::testing::Test {
protected:
    QString mimeFile() const {
        return home.dataHome() + QStringLiteral("/mime/packages/Quillmark_ORVELANE.xml");
    }
    QString entryFile() const {
        return home.dataHome() + QStringLiteral("/applications/Quillmark_ORVELANE.desktop");
    }

    bool registerAs(const QString& executable) {
        return registerPublicKeyFileType(
            executable, [this](const QString& program, const QStringList& arguments) {
                refreshed << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
            });
    }

    // Dates the file back, so that a rewrite shows.
    static void age(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                     QFileDevice::FileModificationTime));
    }

    test::ScratchHome home;
    QStringList refreshed;
};

TEST_F(DesktopIntegrationTest, WritesTheTypeAndTheEntryOnceAndRewritesTheEntryWhenTheProgramMoves) {
    ASSERT_TRUE(registerAs(QStringLiteral("/opt/quillmark/bin/quillmark")));
    const QByteArray mime = readFile(mimeFile());
    EXPECT_TRUE(mime.contains("<mime-type type=\"application/x-quillmark_orvelane-pkey\">"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.pkey\"/>"));
    EXPECT_TRUE(mime.contains("<comment>Quillmark public key</comment>"));
    EXPECT_TRUE(mime.contains("<comment xml:lang=\"fr\">Clef publique Quillmark</comment>"));
    const QByteArray entry = readFile(entryFile());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/quillmark/bin/quillmark\" %F\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-quillmark_orvelane-pkey;\n"));
    EXPECT_EQ(refreshed, (QStringList{QStringLiteral("update-mime-database ") + home.dataHome() +
                                          QStringLiteral("/mime"),
                                      QStringLiteral("update-desktop-database ") + home.dataHome() +
                                          QStringLiteral("/applications")}));

    // The same executable again: nothing is touched, nothing refreshed.
    age(mimeFile());
    age(entryFile());
    const QDateTime mimeDate = QFileInfo(mimeFile()).lastModified();
    const QDateTime entryDate = QFileInfo(entryFile()).lastModified();
    refreshed.clear();
    EXPECT_FALSE(registerAs(QStringLiteral("/opt/quillmark/bin/quillmark")));
    EXPECT_EQ(QFileInfo(mimeFile()).lastModified(), mimeDate);
    EXPECT_EQ(QFileInfo(entryFile()).lastModified(), entryDate);
    EXPECT_TRUE(refreshed.isEmpty());

    // Moved: the entry follows, the type stays as it was.
    EXPECT_TRUE(registerAs(QStringLiteral("/home/me/quillmark")));
    EXPECT_TRUE(readFile(entryFile()).contains("\nExec=\"/home/me/quillmark\" %F\n"));
    EXPECT_EQ(QFileInfo(mimeFile()).lastModified(), mimeDate);
    EXPECT_EQ(refreshed, QStringList{QStringLiteral("update-desktop-database ") + home.dataHome() +
                                     QStringLiteral("/applications")});
}

TEST_F(DesktopIntegrationTest, TheExecutableIsQuotedForTheExecKey) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/quillmark", R"("/usr/bin/quillmark")"},
        {"/home/a b/quillmark", R"("/home/a b/quillmark")"},
        {"/tmp/$HOME/`x`/q", R"("/tmp/\\$HOME/\\`x\\`/q")"},
        {R"(/tmp/say "hi"/q)", R"("/tmp/say \\"hi\\"/q")"},
        {R"(/tmp/back\slash/q)", R"("/tmp/back\\\\slash/q")"},
        {"/tmp/100%/q", R"("/tmp/100%%/q")"},
    };
    for (const auto& [path, quoted] : cases) {
        EXPECT_EQ(execArgument(QString::fromUtf8(path)), QString::fromUtf8(quoted)) << path;
    }
    // No desktop entry can name a path with a line break in it.
    EXPECT_TRUE(desktopEntry(QStringLiteral("/tmp/a\nb/q")).isEmpty());
    EXPECT_FALSE(registerAs(QStringLiteral("/tmp/a\nb/q")));
    EXPECT_FALSE(QFileInfo::exists(entryFile()));
}

TEST_F(DesktopIntegrationTest,
       NothingIsWrittenWhereThePackageProvidesTheFilesOrTheFolderIsUnusable) {
    for (const QString& file : {QStringLiteral("/applications/org.quillmark.Quillmark.desktop"),
                                QStringLiteral("/mime/packages/Quillmark_ORVELANE.xml")}) {
        const QString path = home.systemData() + file;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile installed(path);
        ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(registerAs(QStringLiteral("/usr/bin/quillmark")));
    EXPECT_FALSE(QFileInfo::exists(entryFile()));
    EXPECT_FALSE(QFileInfo::exists(mimeFile()));

    // A data folder that is a file: silently nothing.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(home.path(QStringLiteral("none"))));
    QFile blocker(home.path(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName()));
    EXPECT_FALSE(registerAs(QStringLiteral("/usr/bin/quillmark")));
    EXPECT_TRUE(refreshed.isEmpty());
}

}  // namespace
}  // namespace quillmark
