#include "platform/lock_state_source.h"

#include <optional>

#include <QGuiApplication>

#ifdef QUILLMARK_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace quillmark {

bool KeyEventLockStateSource::isOn(LockKey key) const { return on_[static_cast<int>(key)]; }

void KeyEventLockStateSource::keyPressed(LockKey key, std::uint32_t) {
    on_[static_cast<int>(key)] = !on_[static_cast<int>(key)];
}

#ifdef QUILLMARK_HAVE_X11
namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// Reads Caps, Num and Scroll Lock from the server's indicator state, whose bits 0, 1 and 2 are
// those three indicators in XKB's standard keymaps; Insert has no indicator and follows presses.
//
// While the listeners of a Caps Lock press run, the server cannot say what the press did: XKB
// sets the lock on the press but clears it only on the release. The event's own modifier state
// (from before the press) tells: the press turns the lock to the opposite.
class XkbLockStateSource final : public KeyEventLockStateSource {
public:
    explicit XkbLockStateSource(std::unique_ptr<Display, DisplayCloser> display)
        : display_(std::move(display)) {}

    void keyPressed(LockKey key, std::uint32_t nativeModifiers) override {
        KeyEventLockStateSource::keyPressed(key, nativeModifiers);
        if (key == LockKey::CapsLock) {
            capsAfterPress_ = (nativeModifiers & LockMask) == 0;
        }
    }

    void keyHandled(LockKey key) override {
        if (key == LockKey::CapsLock) {
            capsAfterPress_.reset();
        }
    }

    bool isOn(LockKey key) const override {
        if (key == LockKey::Insert) {
            return KeyEventLockStateSource::isOn(key);
        }
        if (key == LockKey::CapsLock && capsAfterPress_) {
            return *capsAfterPress_;
        }
        unsigned state = 0;
        if (XkbGetIndicatorState(display_.get(), XkbUseCoreKbd, &state) != Success) {
            return false;
        }
        switch (key) {
        case LockKey::CapsLock: return (state & 1u) != 0;
        case LockKey::NumLock: return (state & 2u) != 0;
        case LockKey::ScrollLock: return (state & 4u) != 0;
        case LockKey::Insert: break;
        }
        return false;
    }

private:
    std::unique_ptr<Display, DisplayCloser> display_;
    std::optional<bool> capsAfterPress_;
};

}  // namespace
#endif

std::unique_ptr<LockStateSource> makeSystemLockStateSource() {
#ifdef QUILLMARK_HAVE_X11
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        int major = XkbMajorVersion;
        int minor = XkbMinorVersion;
        int error = 0;
        std::unique_ptr<Display, DisplayCloser> display(
            XkbOpenDisplay(nullptr, nullptr, nullptr, &major, &minor, &error));
        if (display) {
            return std::make_unique<XkbLockStateSource>(std::move(display));
        }
    }
#endif
    return std::make_unique<KeyEventLockStateSource>();
}

}  // namespace quillmark
