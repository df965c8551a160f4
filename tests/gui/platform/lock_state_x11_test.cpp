// Reads Caps Lock through XKB on a private X server; skipped where Xvfb is missing.

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "gui_test_support.h"
#include "platform/lock_watcher.h"
#include "platform/lock_state_source.h"
#include "windows/quillmark_window.h"

#ifdef QUILLMARK_HAVE_X11
// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#undef KeyPress  // Qt's event type of that name is used below

namespace quillmark {
namespace {

// Starts Xvfb on a free display before the application exists, and makes the application use
// it through xcb.
class Xvfb {
public:
    ~Xvfb()
    {
        server_.terminate();
        server_.waitForFinished(5000);
    }

    // Xvfb picks a free display itself and writes its number to our end of the pipe.
    void start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            return;
        }
        server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000 && !server_.canReadLine()) {
            if (!server_.waitForReadyRead(500) && server_.state() != QProcess::Running) {
                return;
            }
        }
        const QByteArray number = server_.readLine().trimmed();
        if (number.isEmpty()) {
            return;
        }
        const QByteArray name = ":" + number;
        if (Display* display = XOpenDisplay(name.constData())) {
            XCloseDisplay(display);
            qputenv("DISPLAY", name);
            qputenv("QT_QPA_PLATFORM", "xcb");
            available = true;
        }
    }

    bool available = false;

private:
    QProcess server_;
};

Xvfb& server()
{
    static Xvfb instance;
    return instance;
}

const bool kStartsBeforeTheApplication = [] {
    test::beforeApplication().push_back([] { server().start(); });
    return true;
}();

void setCapsLock(bool on)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XkbLockModifiers(display, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
    XSync(display, False);
    XCloseDisplay(display);
}

TEST(XkbLockState, ReadsTheCapsLockIndicatorOfTheServer)
{
    if (!server().available) {
        GTEST_SKIP() << "no X server (Xvfb) available";
    }
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    TKeyState keys;
    setCapsLock(true);
    EXPECT_TRUE(keys.CapsLock());
    setCapsLock(false);
    EXPECT_FALSE(keys.CapsLock());
}

// XKB sets Caps Lock on the press that turns it on, but clears it only on the release of the
// press that turns it off: during either press the server reports it on. The handler must see
// the state the press leads to.
TEST(XkbLockState, InsideTheHandlerCapsLockIsTheStateThePressLeadsTo)
{
    if (!server().available) {
        GTEST_SKIP() << "no X server (Xvfb) available";
    }
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TKeyState keys;
    std::vector<bool> seen;
    QObject::connect(&keys, &TKeyState::OnCapsLock, [&] { seen.push_back(keys.CapsLock()); });

    setCapsLock(true);
    for (const std::uint32_t before : {0u, static_cast<std::uint32_t>(LockMask)}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier, 66, 0xffe5, before);
        QApplication::sendEvent(window.windowHandle(), &press);
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(keys.CapsLock());  // the server again, once the handlers ran
    setCapsLock(false);
}

TEST(XkbLockState, ThePasswordCaptionFollowsTheServersCapsLock)
{
    if (!server().available) {
        GTEST_SKIP() << "no X server (Xvfb) available";
    }
    test::ScratchHome home;
    WindowOptions options;
    options.singleInstance = false;
    TQuillmark window(std::make_shared<test::RecordingDialogs>(), {}, options);
    setCapsLock(true);
    window.Edit1->setText(QStringLiteral("ab"));
    EXPECT_EQ(window.GroupBox2->title(), QStringLiteral("Password [MAJ] ~ 2/80 characters"));
    setCapsLock(false);
    window.KeyState1CapsLock();
    EXPECT_EQ(window.GroupBox2->title(), QStringLiteral("Password"));
}

}  // namespace
}  // namespace quillmark
#endif  // QUILLMARK_HAVE_X11
