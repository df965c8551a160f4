/*
 * Starts the built executable as a child process with every display and locale variable removed,
 * then checks its output and exit status. The child inherits the scratch XDG folders, since the
 * system environment is read after ScratchHome has set them. storeTongue writes a language setting
 * into the INI user scope that ScratchHome pointed at its config folder. Cases cover the
 * no-display message in each language, the command suggested for an import, and --help and
 * --version with and without a display.
 */
#include <QProcess>
#include <QSettings>

#include "gui_test_support.h"

namespace quillmark {
namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program with no display of any kind: no X server, no Wayland socket, no platform chosen.
class NoDisplayStart : public ::testing::Test {
protected:
    ProgramRun start(const QStringList& arguments, const QString& lang,
                     const QProcessEnvironment& extra = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                                 "XDG_SESSION_TYPE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            environment.remove(QString::fromLatin1(name));
        }
        // LANG is the only locale variable left, so it alone sets the language unless a stored
        // setting overrides it.
        environment.insert(QStringLiteral("LANG"), lang);
        environment.insert(QStringLiteral("QUILLMARK_DATA_DIR"), home.path(QStringLiteral("keys")));
        // Inserted last, so extra can re-add a removed variable such as QT_QPA_PLATFORM.
        environment.insert(extra);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUILLMARK_EXECUTABLE), arguments);
        // A timeout fails the test, but whatever output exists is still read and returned.
        EXPECT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
                QString::fromUtf8(program.readAllStandardError())};
    }

    // A stored value of 1 gives English and 2 gives French, whatever LANG says.
    void storeTongue(int tongue) {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                           QStringLiteral("Quillmark_ORVELANE"));
        settings.setValue(QStringLiteral("Tongue"), tongue);
        settings.sync();
    }

    test::ScratchHome home;
};

TEST_F(NoDisplayStart, SaysSoInTheUsersLanguageNamesTheCommandLineToolAndEndsWithStatus2) {
    struct Case {
        int storedTongue;  // 0: none stored
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {0, "C.UTF-8", "quillmark: no display to show the window on"},
        {0, "fr_FR.UTF-8", "quillmark : aucun écran où afficher la fenêtre"},
        {2, "C.UTF-8", "quillmark : aucun écran où afficher la fenêtre"},  // the setting wins
        {1, "fr_FR.UTF-8", "quillmark: no display to show the window on"},
    };
    // The setting persists through the loop, so the cases with nothing stored come before any
    // tongue is written.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " tongue " + std::to_string(c.storedTongue));
        if (c.storedTongue != 0) {
            storeTongue(c.storedTongue);
        }
        const ProgramRun run = start({}, QString::fromLatin1(c.lang));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(c.expected))) << run.err.toStdString();
        // Besides the message, stderr must suggest the command-line hide command and say nothing
        // about reinstalling.
        EXPECT_TRUE(run.err.contains(QStringLiteral("quillmark-cli hide")))
            << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("Reinstalling"))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST_F(NoDisplayStart, AnImportNamesTheCommandThatImportsTheSameFiles) {
    const ProgramRun run = start({QStringLiteral("--report-on-stderr"),
                                  QStringLiteral("friend.pkey"), QStringLiteral("it's mine.PKEY")},
                                 QStringLiteral("C.UTF-8"));
    EXPECT_EQ(run.exitCode, 2);
    // Each file name is quoted only when needed: the plain name stays bare, while the apostrophe
    // closes the single quotes, is escaped, and reopens them.
    EXPECT_TRUE(run.err.contains(
        QStringLiteral("quillmark-cli key import friend.pkey 'it'\\''s mine.PKEY'\n")))
        << run.err.toStdString();
}

TEST_F(NoDisplayStart, HelpAndVersionPrintAndEndWithoutADisplayOrWithOne) {
    QProcessEnvironment offscreen;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Runs once with no platform at all and once offscreen; both runs must print their text and
    // exit with 0.
    for (const QProcessEnvironment& extra : {QProcessEnvironment(), offscreen}) {
        const ProgramRun version =
            start({QStringLiteral("--version")}, QStringLiteral("C.UTF-8"), extra);
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.out, QStringLiteral("quillmark " QUILLMARK_VERSION_TEXT "\n"));
        EXPECT_TRUE(version.err.isEmpty()) << version.err.toStdString();

        const ProgramRun help =
            start({QStringLiteral("--help")}, QStringLiteral("fr_FR.UTF-8"), extra);
        EXPECT_EQ(help.exitCode, 0);
        // Under fr_FR the usage line takes the French space before the colon.
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage : quillmark")))
            << help.out.toStdString();
        EXPECT_TRUE(help.out.contains(QStringLiteral("--report-on-stderr")))
            << help.out.toStdString();
    }
}

}  // namespace
}  // namespace quillmark
