/*
 * Runs the same checks against TKeyState and its On* signals. Each press of Caps Lock, Insert or
 * Num Lock gives one signal carrying the state after the press, and ordinary keys give none.
 * Activating the application refreshes all four locks in a fixed order.
 */
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "gui_test_support.h"
#include "platform/lock_watcher.h"

namespace quillmark {
namespace {

TEST(KeyState, LockPressCallsItsEventOnceWithTheStateAfterThePress)
{
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TKeyState keys(nullptr, std::make_unique<KeyEventLockStateSource>());
    std::vector<bool> seen;
    // CapsLock() is read within the slot, so each entry records the state right after that press.
    QObject::connect(&keys, &TKeyState::OnCapsLock, [&] { seen.push_back(keys.CapsLock()); });
    QSignalSpy insert(&keys, &TKeyState::OnInsert);
    QSignalSpy num(&keys, &TKeyState::OnNumLock);

    QTest::keyClick(window.windowHandle(), Qt::Key_CapsLock);
    QTest::keyClick(window.windowHandle(), Qt::Key_CapsLock);
    // Key_A is no lock key and must leave every spy untouched.
    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    QTest::keyClick(window.windowHandle(), Qt::Key_Insert);
    QTest::keyClick(window.windowHandle(), Qt::Key_NumLock);

    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(insert.count(), 1);
    // Insert() starts false, and a single Insert press makes it true.
    EXPECT_TRUE(keys.Insert());
    EXPECT_EQ(num.count(), 1);
}

TEST(KeyState, ActivationRefreshesEveryLockInItsOrder)
{
    TKeyState keys(nullptr, std::make_unique<KeyEventLockStateSource>());
    std::vector<std::string> order;
    QObject::connect(&keys, &TKeyState::OnNumLock, [&] { order.push_back("num"); });
    QObject::connect(&keys, &TKeyState::OnScrollLock, [&] { order.push_back("scroll"); });
    QObject::connect(&keys, &TKeyState::OnCapsLock, [&] { order.push_back("caps"); });
    QObject::connect(&keys, &TKeyState::OnInsert, [&] { order.push_back("insert"); });
    QEvent activate(QEvent::ApplicationActivate);
    // An ApplicationActivate sent straight to the application triggers the refresh.
    QApplication::sendEvent(QApplication::instance(), &activate);
    EXPECT_EQ(order, (std::vector<std::string>{"num", "scroll", "caps", "insert"}));
}

}  // namespace
}  // namespace quillmark
