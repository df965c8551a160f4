// Reads Caps Lock through XKB on a private X server; skipped, with the reason, where none can be
// had.

#include <sys/prctl.h>

#include <csignal>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "gui_test_support.h"
#include "platform/lock_key_watcher.h"
#include "platform/lock_state_source.h"
#include "windows/main_window.h"

#ifdef QUILLMARK_HAVE_X11
// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#undef KeyPress  // Qt's event type of that name is used below

namespace quillmark {
namespace {

// A private Xvfb on a free display, started before the application exists, which then uses it
// through xcb. Other X servers come and go on a shared machine, so the display is used only once
// it shows the screen size our server was given, one of its own (from our process id), and a
// failed start is retried. The server ends on every way out: after the application at the end
// of the run, in the destructor, and through the kernel (parent-death signal) when the test
// program dies any other way.
class PrivateXServer {
public:
    ~PrivateXServer() { stop(); }

    void start() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            reason = QStringLiteral("Xvfb is not installed");
            return;
        }
        for (int attempt = 1; attempt <= 3 && !available; ++attempt) {
            startOnce(xvfb);
            if (!available) {
                stop();
            }
        }
    }

    void stop() {
        if (server_.state() == QProcess::NotRunning) {
            return;
        }
        server_.terminate();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }

    bool available = false;
    QString reason;

private:
    // Xvfb picks a free display itself and writes its number to our end of the pipe.
    void startOnce(const QString& xvfb) {
        const int width = 1024 + static_cast<int>(QCoreApplication::applicationPid() % 509);
        const int height = 768;
        server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        // -noreset: by default the server resets when its last client leaves, and refuses
        // connections meanwhile, as after the check below.
        server_.start(
            xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height)});
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000 && !server_.canReadLine()) {
            if (!server_.waitForReadyRead(500) && server_.state() != QProcess::Running) {
                reason = QStringLiteral("Xvfb ended before it named its display");
                return;
            }
        }
        const QByteArray number = server_.readLine().trimmed();
        if (number.isEmpty()) {
            reason = QStringLiteral("Xvfb named no display within 10 s");
            return;
        }
        const QByteArray name = ":" + number;
        Display* display = XOpenDisplay(name.constData());
        if (!display) {
            reason =
                QStringLiteral("cannot connect to our Xvfb on %1").arg(QString::fromLatin1(name));
            return;
        }
        const bool ours = DisplayWidth(display, 0) == width && DisplayHeight(display, 0) == height;
        XCloseDisplay(display);
        if (!ours) {
            reason =
                QStringLiteral("display %1 is another X server's").arg(QString::fromLatin1(name));
            return;
        }
        qputenv("DISPLAY", name);
        qputenv("QT_QPA_PLATFORM", "xcb");
        available = true;
    }

    QProcess server_;
};

PrivateXServer& server() {
    static PrivateXServer instance;
    return instance;
}

const bool kStartsBeforeTheApplication = [] {
    test::beforeApplication().push_back([] { server().start(); });
    test::afterApplication().push_back([] { server().stop(); });
    return true;
}();

void setCapsLock(bool on) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XkbLockModifiers(display, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
    XSync(display, False);
    XCloseDisplay(display);
}

// Skips, naming the reason, without a private X server; leaves Caps Lock off after each test.
class XkbLockState : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server().available) {
            GTEST_SKIP() << "no private X server: " << server().reason.toStdString();
        }
    }
    void TearDown() override {
        if (server().available) {
            setCapsLock(false);
        }
    }
};

TEST_F(XkbLockState, ReadsTheCapsLockIndicatorOfTheServer) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    LockKeyWatcher keys;
    setCapsLock(true);
    EXPECT_TRUE(keys.capsLock());
    setCapsLock(false);
    EXPECT_FALSE(keys.capsLock());
}

// XKB sets Caps Lock on the press that turns it on, but clears it only on the release of the
// press that turns it off: during either press the server reports it on. The handler must see
// the state the press leads to.
TEST_F(XkbLockState, InsideTheHandlerCapsLockIsTheStateThePressLeadsTo) {
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    LockKeyWatcher keys;
    std::vector<bool> seen;
    QObject::connect(&keys, &LockKeyWatcher::capsLockChanged,
                     [&] { seen.push_back(keys.capsLock()); });

    setCapsLock(true);
    for (const std::uint32_t before : {0u, static_cast<std::uint32_t>(LockMask)}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier, 66, 0xffe5, before);
        QApplication::sendEvent(window.windowHandle(), &press);
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(keys.capsLock());  // the server again, once the handlers ran
    setCapsLock(false);
}

TEST_F(XkbLockState, ThePasswordCaptionFollowsTheServersCapsLock) {
    test::ScratchHome home;
    WindowOptions options;
    options.singleInstance = false;
    MainWindow window(std::make_shared<test::RecordingDialogs>(), {}, options);
    setCapsLock(true);
    window.passwordEdit->setText(QStringLiteral("ab"));
    EXPECT_EQ(window.passwordGroup->title(), QStringLiteral("Password [MAJ] ~ 2/80 characters"));
    setCapsLock(false);
    window.onCapsLockChanged();
    EXPECT_EQ(window.passwordGroup->title(), QStringLiteral("Password"));
}

}  // namespace
}  // namespace quillmark
#endif  // QUILLMARK_HAVE_X11
