/*
 * Tests LockKeyWatcher fed by KeyEventLockStateSource, whose lock states come from the key events
 * the application sees. A press of Caps Lock, Insert or Num Lock emits that key's changed signal
 * once, and other keys emit nothing. Activating the application refreshes every lock, emitting
 * num, scroll, caps and insert in that order.
 */
#include "platform/lock_key_watcher.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "gui_test_support.h"

namespace quillmark {
namespace {

TEST(LockKeyWatcher, LockPressCallsItsEventOnceWithTheStateAfterThePress) {
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    LockKeyWatcher keys(nullptr, std::make_unique<KeyEventLockStateSource>());
    std::vector<bool> seen;
    // Reading capsLock() inside the slot shows the state the press has already led to.
    QObject::connect(&keys, &LockKeyWatcher::capsLockChanged,
                     [&] { seen.push_back(keys.capsLock()); });
    QSignalSpy insert(&keys, &LockKeyWatcher::insertModeChanged);
    QSignalSpy num(&keys, &LockKeyWatcher::numLockChanged);

    QTest::keyClick(window.windowHandle(), Qt::Key_CapsLock);
    QTest::keyClick(window.windowHandle(), Qt::Key_CapsLock);
    // Not a lock key, so it must add nothing to any signal.
    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    QTest::keyClick(window.windowHandle(), Qt::Key_Insert);
    QTest::keyClick(window.windowHandle(), Qt::Key_NumLock);

    // The two presses turn Caps Lock on, then off again.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(insert.count(), 1);
    // Insert mode starts off, so one press turns it on.
    EXPECT_TRUE(keys.insertMode());
    EXPECT_EQ(num.count(), 1);
}

TEST(LockKeyWatcher, ActivationRefreshesEveryLockInItsOrder) {
    LockKeyWatcher keys(nullptr, std::make_unique<KeyEventLockStateSource>());
    std::vector<std::string> order;
    QObject::connect(&keys, &LockKeyWatcher::numLockChanged, [&] { order.push_back("num"); });
    QObject::connect(&keys, &LockKeyWatcher::scrollLockChanged, [&] { order.push_back("scroll"); });
    QObject::connect(&keys, &LockKeyWatcher::capsLockChanged, [&] { order.push_back("caps"); });
    QObject::connect(&keys, &LockKeyWatcher::insertModeChanged, [&] { order.push_back("insert"); });
    QEvent activate(QEvent::ApplicationActivate);
    // The event goes to the application object, not a window, so no shown window is needed.
    QApplication::sendEvent(QApplication::instance(), &activate);
    EXPECT_EQ(order, (std::vector<std::string>{"num", "scroll", "caps", "insert"}));
}

}  // namespace
}  // namespace quillmark
