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

namespace {

// The lock modifiers of the standard XKB keymaps, as X11 and Wayland key events carry them.
constexpr std::uint32_t kCapsLockModifier = 1u << 1;  // Lock
constexpr std::uint32_t kNumLockModifier = 1u << 4;   // Mod2

// On Wayland the key events carry the depressed, latched and locked modifiers together.
class WaylandLockStateSource final : public KeyEventLockStateSource {
public:
    bool isOn(LockKey key) const override {
        if (key == LockKey::CapsLock) {
            return caps_;
        }
        if (key == LockKey::NumLock) {
            return num_;
        }
        return KeyEventLockStateSource::isOn(key);
    }

    void keyPressed(LockKey key, std::uint32_t nativeModifiers) override {
        KeyEventLockStateSource::keyPressed(key, nativeModifiers);
        // The press turns the lock to the opposite of the state before it.
        if (key == LockKey::CapsLock) {
            caps_ = (nativeModifiers & kCapsLockModifier) == 0;
        } else if (key == LockKey::NumLock) {
            num_ = (nativeModifiers & kNumLockModifier) == 0;
        }
    }

    bool keySeen(std::uint32_t nativeModifiers) override {
        const bool caps = (nativeModifiers & kCapsLockModifier) != 0;
        const bool num = (nativeModifiers & kNumLockModifier) != 0;
        const bool changed = caps != caps_ || num != num_;
        caps_ = caps;
        num_ = num;
        return changed;
    }

private:
    bool caps_ = false;
    bool num_ = false;
};

}  // namespace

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
            capsAfterPress_ = (nativeModifiers & kCapsLockModifier) == 0;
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
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return std::make_unique<WaylandLockStateSource>();
    }
    return std::make_unique<KeyEventLockStateSource>();
}

}  // namespace quillmark
