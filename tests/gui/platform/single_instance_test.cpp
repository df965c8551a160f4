/*
 * Tests SingleInstance, whose start() takes a per-user lock and returns false when this process is
 * the first, or true when another instance holds it. A later start emits otherInstanceFound on
 * itself and makes the first emit restoreRequested, which restores its minimized window and passes
 * on any activation token. quitWhenRunning decides whether the later instance asks to terminate.
 * The lock is released with its owner, and a lock that cannot be taken lets the program run alone;
 * the last test starts the real program as a second process.
 */
#include "platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "gui_test_support.h"

namespace quillmark {
namespace {

TEST(SingleInstance, ALaterInstanceRestoresTheFirstAndDoesNotTerminateWhenToldNot) {
    // ScratchHome gives the test its own home and runtime folders, so the lock cannot meet one
    // held by a real instance.
    test::ScratchHome home;
    QWidget window;
    window.showMinimized();
    SingleInstance first;
    // false means no instance was running, so this one is the first.
    ASSERT_FALSE(first.start(&window));
    QSignalSpy restored(&first, &SingleInstance::restoreRequested);

    SingleInstance second;
    second.quitWhenRunning = false;
    QSignalSpy exists(&second, &SingleInstance::otherInstanceFound);
    // true means the first instance already holds the lock.
    EXPECT_TRUE(second.start(nullptr));
    EXPECT_EQ(exists.count(), 1);
    EXPECT_FALSE(second.terminationRequested());
    // wait() runs the event loop, which lets the first instance receive the message from the
    // second.
    ASSERT_TRUE(restored.wait(5000));
    EXPECT_FALSE(window.isMinimized());
}

TEST(SingleInstance, TheLockGoesWithItsOwner) {
    test::ScratchHome home;
    {
        SingleInstance first;
        ASSERT_FALSE(first.start(nullptr));
    }
    SingleInstance again;
    EXPECT_FALSE(again.start(nullptr));
}

// Without a lock to take there is no other instance to find either: the program runs alone
// rather than ending without a word.
TEST(SingleInstance, ALockThatCannotBeTakenLetsTheProgramRunAsTheOnlyInstance) {
    test::ScratchHome home;
    // Built the same way as the lock file's name: the runtime folder, instanceName of the
    // application name, then ".lock".
    const QString lock = home.runtime() + QLatin1Char('/') +
                         SingleInstance::instanceName(QStringLiteral("Quillmark")) +
                         QStringLiteral(".lock");
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"the lock path is a folder", [&] { return QDir().mkpath(lock); }},
        {"the lock path leads into a missing folder",
         [&] { return QFile::link(home.path(QStringLiteral("missing/instance.lock")), lock); }},
    };
    for (const auto& [name, breakLock] : cases) {
        SCOPED_TRACE(name);
        // Clears whatever the previous case left, a folder or a link, before breaking the lock
        // anew.
        QDir(lock).removeRecursively();
        QFile::remove(lock);
        ASSERT_TRUE(breakLock());
        SingleInstance instance;
        QSignalSpy exists(&instance, &SingleInstance::otherInstanceFound);
        // The instance counts as neither first nor second: it requests no termination and reports
        // no other instance.
        EXPECT_FALSE(instance.start(nullptr));
        EXPECT_FALSE(instance.terminationRequested());
        EXPECT_EQ(exists.count(), 0);
    }
}

// Started by the desktop, the second start passes on its activation token, with which the
// running window is activated; the variable Qt reads it from is not left behind.
TEST(SingleInstance, ASecondProgramStartedWhileOneRunsRaisesItAndEndsSilently) {
    // An empty token means the second program is started without one.
    for (const QString& token :
         {QString(), QStringLiteral("gnome-shell/quillmark/1234-5_TIME42")}) {
        SCOPED_TRACE(token.toStdString());
        test::ScratchHome home;
        QWidget window;
        window.showMinimized();
        SingleInstance running;
        ASSERT_FALSE(running.start(&window));
        QSignalSpy restored(&running, &SingleInstance::restoreRequested);
        QSignalSpy tokens(&running, &SingleInstance::activationTokenReceived);

        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // offscreen lets the child start without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Drops any token this process inherited, so the empty case really passes none.
        environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
        if (!token.isEmpty()) {
            environment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), token);
        }
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(QUILLMARK_EXECUTABLE), {});
        ASSERT_TRUE(second.waitForStarted(5000));
        // On timeout the child's standard error is shown with the failure.
        ASSERT_TRUE(restored.wait(10000)) << second.readAllStandardError().toStdString();
        // It may have ended while the event loop waited for the restore request.
        ASSERT_TRUE(second.state() == QProcess::NotRunning || second.waitForFinished(10000));
        // The second program must end normally with exit code 0, reporting no error.
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_FALSE(window.isMinimized());
        if (token.isEmpty()) {
            EXPECT_EQ(tokens.size(), 0);
        } else {
            ASSERT_EQ(tokens.size(), 1);
            // The signal's first argument carries the token exactly as the child received it.
            EXPECT_EQ(tokens.first().first().toString(), token);
        }
        // Checked in this process, the one that received the token.
        EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
    }
}

}  // namespace
}  // namespace quillmark
