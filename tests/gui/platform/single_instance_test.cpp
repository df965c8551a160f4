#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "gui_test_support.h"
#include "platform/single_instance.h"

namespace quillmark {
namespace {

TEST(RunOnce, ALaterInstanceRestoresTheFirstAndDoesNotTerminateWhenToldNot)
{
    test::ScratchHome home;
    QWidget window;
    window.showMinimized();
    TVrRunOnce first;
    ASSERT_FALSE(first.loaded(&window));
    QSignalSpy restored(&first, &TVrRunOnce::restoreRequested);

    TVrRunOnce second;
    second.Terminate = false;
    QSignalSpy exists(&second, &TVrRunOnce::OnExists);
    EXPECT_TRUE(second.loaded(nullptr));
    EXPECT_EQ(exists.count(), 1);
    EXPECT_FALSE(second.terminationRequested());
    ASSERT_TRUE(restored.wait(5000));
    EXPECT_FALSE(window.isMinimized());
}

TEST(RunOnce, TheLockGoesWithItsOwner)
{
    test::ScratchHome home;
    {
        TVrRunOnce first;
        ASSERT_FALSE(first.loaded(nullptr));
    }
    TVrRunOnce again;
    EXPECT_FALSE(again.loaded(nullptr));
}

// Without a lock to take there is no other instance to find either: the program runs alone
// rather than ending without a word.
TEST(RunOnce, ALockThatCannotBeTakenLetsTheProgramRunAsTheOnlyInstance)
{
    test::ScratchHome home;
    const QString lock = home.runtime() + QLatin1Char('/') + TVrRunOnce::instanceName(QStringLiteral("Quillmark"))
        + QStringLiteral(".lock");
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"the lock path is a folder", [&] { return QDir().mkpath(lock); }},
        {"the lock path leads into a missing folder",
         [&] { return QFile::link(home.path(QStringLiteral("missing/instance.lock")), lock); }},
    };
    for (const auto& [name, breakLock] : cases) {
        SCOPED_TRACE(name);
        QDir(lock).removeRecursively();
        QFile::remove(lock);
        ASSERT_TRUE(breakLock());
        TVrRunOnce instance;
        QSignalSpy exists(&instance, &TVrRunOnce::OnExists);
        EXPECT_FALSE(instance.loaded(nullptr));
        EXPECT_FALSE(instance.terminationRequested());
        EXPECT_EQ(exists.count(), 0);
    }
}

TEST(RunOnce, ASecondProgramStartedWhileOneRunsRaisesItAndEndsSilently)
{
    test::ScratchHome home;
    QWidget window;
    window.showMinimized();
    TVrRunOnce running;
    ASSERT_FALSE(running.loaded(&window));
    QSignalSpy restored(&running, &TVrRunOnce::restoreRequested);

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(QUILLMARK_EXECUTABLE), {});
    ASSERT_TRUE(second.waitForStarted(5000));
    ASSERT_TRUE(restored.wait(10000)) << second.readAllStandardError().toStdString();
    // It may have ended while the event loop waited for the restore request.
    ASSERT_TRUE(second.state() == QProcess::NotRunning || second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(window.isMinimized());
}

}  // namespace
}  // namespace quillmark
