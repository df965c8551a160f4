/*
 * Tests registration of the public key file type and the program's desktop entry in the user's
 * data folder, inside a ScratchHome so every XDG folder is fresh. registerAs calls
 * registerPublicKeyFileType with a callback that records each refresh command instead of running
 * it. The tests then read back the written files, their modification times and that record. They
 * cover a first registration, an unchanged rerun, a moved executable, quoting for the Exec key, an
 * installed package taking over, and unusable folders.
 */
#include "platform/desktop_integration.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "gui_test_support.h"

namespace quillmark {
namespace {

using namespace desktop_files;

// Returns an empty array when the file cannot be opened, so a missing file reads as content
// containing nothing.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DesktopIntegrationTest : public ::testing::Test {
protected:
    // The paths registration writes to, all under the scratch user data folder.
    QString mimeFile() const {
        return home.dataHome() + QStringLiteral("/mime/packages/Quillmark_ORVELANE.xml");
    }
    QString entryFile() const {
        return home.dataHome() + QStringLiteral("/applications/Quillmark_ORVELANE.desktop");
    }
    QString programIcon() const {
        return home.dataHome() + QStringLiteral("/icons/hicolor/scalable/apps/quillmark.svg");
    }
    QString keyIcon() const {
        return home.dataHome() + QStringLiteral(
                                     "/icons/hicolor/scalable/mimetypes/"
                                     "application-x-quillmark_orvelane-pkey.svg");
    }

    // The package's files in the system data folder.
    void install() {
        // Both files get the same fixed content; the tests rely only on their presence in the
        // system data folder.
        for (const QString& file : {QStringLiteral("/applications/org.quillmark.Quillmark.desktop"),
                                    QStringLiteral("/mime/packages/Quillmark_ORVELANE.xml")}) {
            writeFile(home.systemData() + file, "installed");
        }
    }

    // An ASSERT in a void helper ends only this helper on failure, not the calling test.
    static void writeFile(const QString& path, const QByteArray& content) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // The callback joins the program and its arguments with spaces and appends them to refreshed.
    // The tests expect true when files were written or removed and false when nothing changed.
    bool registerAs(const QString& executable) {
        return registerPublicKeyFileType(
            executable, [this](const QString& program, const QStringList& arguments) {
                refreshed << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
            });
    }

    // Dates the file back, so that a rewrite shows.
    static void age(const QString& path) {
        // Three days back leaves any rewrite during the test with a visibly later time, so an
        // unchanged time proves the file was left alone.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                     QFileDevice::FileModificationTime));
    }

    test::ScratchHome home;
    QStringList refreshed;
};

TEST_F(DesktopIntegrationTest, WritesTheTypeAndTheEntryOnceAndRewritesTheEntryWhenTheProgramMoves) {
    // The first call writes the type, the entry and both icons, then asks for the mime database
    // before the desktop database.
    ASSERT_TRUE(registerAs(QStringLiteral("/opt/quillmark/bin/quillmark")));
    const QByteArray mime = readFile(mimeFile());
    EXPECT_TRUE(mime.contains("<mime-type type=\"application/x-quillmark_orvelane-pkey\">"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.pkey\" weight=\"40\"/>"));
    EXPECT_TRUE(mime.contains("<sub-class-of type=\"text/plain\"/>"));
    EXPECT_TRUE(mime.contains("<comment>Quillmark public key</comment>"));
    EXPECT_TRUE(mime.contains("<comment xml:lang=\"fr\">Clef publique Quillmark</comment>"));
    const QByteArray entry = readFile(entryFile());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/quillmark/bin/quillmark\" %F\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-quillmark_orvelane-pkey;\n"));
    EXPECT_TRUE(entry.contains("\nIcon=quillmark\n"));
    EXPECT_TRUE(entry.contains("\nStartupWMClass=Quillmark\n"));
    for (const QString& icon : {programIcon(), keyIcon()}) {
        EXPECT_TRUE(readFile(icon).contains("<svg")) << icon.toStdString();
    }
    EXPECT_EQ(refreshed, (QStringList{QStringLiteral("update-mime-database ") + home.dataHome() +
                                          QStringLiteral("/mime"),
                                      QStringLiteral("update-desktop-database ") + home.dataHome() +
                                          QStringLiteral("/applications")}));

    // The same executable again: nothing is touched, nothing refreshed.
    age(mimeFile());
    // Both files are aged before their times are read, so the checks below can tell a rewrite
    // apart.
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
    // Only the entry is rewritten with the new Exec path. The type file keeps its aged time, and
    // only the desktop database is refreshed.
    EXPECT_TRUE(readFile(entryFile()).contains("\nExec=\"/home/me/quillmark\" %F\n"));
    EXPECT_EQ(QFileInfo(mimeFile()).lastModified(), mimeDate);
    EXPECT_EQ(refreshed, QStringList{QStringLiteral("update-desktop-database ") + home.dataHome() +
                                     QStringLiteral("/applications")});
}

TEST_F(DesktopIntegrationTest, TheExecutableIsQuotedForTheExecKey) {
    // Every path is wrapped in double quotes. $, backtick, double quote and backslash get a
    // backslash that is itself doubled, and % is doubled. For example, /tmp/100%/q becomes
    // "/tmp/100%%/q".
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
    // A line break makes desktopEntry return empty, so registration writes no entry and returns
    // false.
    EXPECT_FALSE(registerAs(QStringLiteral("/tmp/a\nb/q")));
    EXPECT_FALSE(QFileInfo::exists(entryFile()));
}

TEST_F(DesktopIntegrationTest,
       NothingIsWrittenWhereThePackageProvidesTheFilesOrTheFolderIsUnusable) {
    install();
    // With the package's entry and type present in the system folder, a start writes neither file.
    EXPECT_FALSE(registerAs(QStringLiteral("/usr/bin/quillmark")));
    EXPECT_FALSE(QFileInfo::exists(entryFile()));
    EXPECT_FALSE(QFileInfo::exists(mimeFile()));

    // A data folder that is a file: silently nothing.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(home.path(QStringLiteral("none"))));
    // The user data folder is named as a plain file and the system folder as a path that does not
    // exist, so registration finds nowhere to write and refreshes nothing.
    QFile blocker(home.path(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName()));
    EXPECT_FALSE(registerAs(QStringLiteral("/usr/bin/quillmark")));
    EXPECT_TRUE(refreshed.isEmpty());
}

// An earlier run from a build tree registered itself for the user; once the package is installed
// its files go (this and earlier versions' forms alike), while files with content of someone
// else's stay.
TEST_F(DesktopIntegrationTest, OnceInstalledTheUsersOwnRegistrationGoesAndForeignFilesStay) {
    // This entry has the same keys as the current form, with Exec naming a build-tree path. The
    // type below lacks the sub-class and glob weight of the current form.
    const QByteArray earlierEntry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Quillmark\n"
        "GenericName=Steganography\n"
        "GenericName[fr]=St\xc3\xa9ganographie\n"
        "Comment=Hide a message in a JPEG picture; opens public key files\n"
        "Comment[fr]=Cacher un message dans une image JPEG ; ouvre les fichiers de clef "
        "publique\n"
        "Exec=\"/home/me/src/quillmark/build/dev/src/gui/quillmark\" %F\n"
        "Terminal=false\n"
        "Categories=Utility;\n"
        "MimeType=application/x-quillmark_orvelane-pkey;\n";
    const QByteArray earlierMime =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"application/x-quillmark_orvelane-pkey\">\n"
        "    <comment>Quillmark public key</comment>\n"
        "    <comment xml:lang=\"fr\">Clef publique Quillmark</comment>\n"
        "    <glob pattern=\"*.pkey\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    // Differs only in Name, so it counts as the user's own edit and must survive.
    const QByteArray edited = QByteArray(earlierEntry).replace("Name=Quillmark", "Name=Mine");

    struct Case {
        const char* name;
        QByteArray entry;  // empty: written by this version's registration
        QByteArray mime;
        bool entryStays;
        bool mimeStays;
    };
    const Case cases[] = {
        {"this version's files", {}, {}, false, false},
        {"an earlier version's files", earlierEntry, earlierMime, false, false},
        {"an entry the user edited", edited, earlierMime, true, false},
        {"another program's type", earlierEntry, "<mime-info/>\n", false, true},
    };
    // Each case empties both data folders first, so files from the previous case cannot leak in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& folder : {home.dataHome(), home.systemData()}) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        // An empty entry means registering now from a build path, which yields this version's
        // exact files.
        if (c.entry.isEmpty()) {
            ASSERT_TRUE(registerAs(QStringLiteral("/home/me/src/quillmark/build/quillmark")));
        } else {
            writeFile(entryFile(), c.entry);
            writeFile(mimeFile(), c.mime);
        }
        // A foreign entry with the same content under another name must be left in place.
        writeFile(home.dataHome() + QStringLiteral("/applications/other.desktop"), c.entry);
        refreshed.clear();

        install();
        // Returns true because files were removed. The icons go in every case, even where the
        // entry or type stays.
        EXPECT_TRUE(registerAs(QStringLiteral("/usr/bin/quillmark")));
        EXPECT_EQ(QFileInfo::exists(entryFile()), c.entryStays);
        EXPECT_EQ(QFileInfo::exists(mimeFile()), c.mimeStays);
        EXPECT_FALSE(QFileInfo::exists(programIcon()));
        EXPECT_FALSE(QFileInfo::exists(keyIcon()));
        EXPECT_TRUE(
            QFileInfo::exists(home.dataHome() + QStringLiteral("/applications/other.desktop")));
        // Only a removed file triggers a refresh of its folder's database, with the type before
        // the entry.
        QStringList expected;
        if (!c.mimeStays) {
            expected << QStringLiteral("update-mime-database ") + home.dataHome() +
                            QStringLiteral("/mime");
        }
        if (!c.entryStays) {
            expected << QStringLiteral("update-desktop-database ") + home.dataHome() +
                            QStringLiteral("/applications");
        }
        EXPECT_EQ(refreshed, expected);
        // Nothing left of ours: a second start changes nothing.
        refreshed.clear();
        EXPECT_FALSE(registerAs(QStringLiteral("/usr/bin/quillmark")));
        EXPECT_TRUE(refreshed.isEmpty());
    }
}

}  // namespace
}  // namespace quillmark
