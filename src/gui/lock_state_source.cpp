/*
 * Reports whether Caps Lock, Num Lock, Scroll Lock and Insert are on. The base source keeps one
 * flag per key and flips it on each press it is told of. Under X11 with the xcb platform,
 * makeSystemLockStateSource returns a source that asks the server for the three indicators on
 * every query, while Insert still follows the press flags. Elsewhere, or when no display opens,
 * the press-driven source is returned.
 */
#include "lock_state_source.h"

#include <QGuiApplication>

#ifdef QUILLMARK_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace quillmark {

bool KeyEventLockStateSource::isOn(LockKey key) const
{
    return on_[static_cast<int>(key)];
}

void KeyEventLockStateSource::keyPressed(LockKey key)
{
    // Each press toggles the flag, so a press the source is never told of leaves that flag out of
    // step with the keyboard.
    on_[static_cast<int>(key)] = !on_[static_cast<int>(key)];
}

#ifdef QUILLMARK_HAVE_X11
namespace {

struct DisplayCloser {
    // Lets the unique_ptr close the display connection it owns when the source is destroyed.
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// Reads Caps, Num and Scroll Lock from the server's indicator state, whose bits 0, 1 and 2 are
// those three indicators in XKB's standard keymaps; Insert has no indicator and follows presses.
class XkbLockStateSource final : public KeyEventLockStateSource {
public:
    explicit XkbLockStateSource(std::unique_ptr<Display, DisplayCloser> display)
        : display_(std::move(display)) {}

    bool isOn(LockKey key) const override
    {
        if (key == LockKey::Insert) {
            return KeyEventLockStateSource::isOn(key);
        }
        unsigned state = 0;
        if (XkbGetIndicatorState(display_.get(), XkbUseCoreKbd, &state) != Success) {
            // A failed query reads as off for all three indicator keys.
            return false;
        }
        switch (key) {
        case LockKey::CapsLock: return (state & 1u) != 0;
        case LockKey::NumLock: return (state & 2u) != 0;
        case LockKey::ScrollLock: return (state & 4u) != 0;
        // Insert has already returned above; it is listed only so that the switch names every
        // enumerator.
        case LockKey::Insert: break;
        }
        return false;
    }

private:
    std::unique_ptr<Display, DisplayCloser> display_;
};

}  // namespace
#endif

std::unique_ptr<LockStateSource> makeSystemLockStateSource()
{
#ifdef QUILLMARK_HAVE_X11
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // XkbOpenDisplay takes the library's version as in-out values and checks it against the
        // server; error receives the reason when the open fails.
        int major = XkbMajorVersion;
        int minor = XkbMinorVersion;
        int error = 0;
        std::unique_ptr<Display, DisplayCloser> display(
            XkbOpenDisplay(nullptr, nullptr, nullptr, &major, &minor, &error));
        // A null display, because there is no server or the version check failed, falls through to
        // the press-driven source.
        if (display) {
            return std::make_unique<XkbLockStateSource>(std::move(display));
        }
    }
#endif
    return std::make_unique<KeyEventLockStateSource>();
}

}  // namespace quillmark
