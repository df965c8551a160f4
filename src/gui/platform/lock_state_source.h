#pragma once

#include <cstdint>
#include <memory>

namespace quillmark {

enum class LockKey { CapsLock, NumLock, ScrollLock, Insert };

// Where the toggle state of the lock keys comes from.
class LockStateSource {
public:
    virtual ~LockStateSource() = default;
    virtual bool isOn(LockKey key) const = 0;
    // Told of every lock key pressed in the application before its listeners run, with the
    // platform's modifier state as the key event carries it (before the press).
    virtual void keyPressed(LockKey, std::uint32_t /*nativeModifiers*/) {}
    // Told once the listeners of that press have run.
    virtual void keyHandled(LockKey) {}
    // Told of every other key pressed in the application, with the platform's modifier state;
    // true when that corrected the state of Caps Lock or Num Lock (their listeners then run).
    virtual bool keySeen(std::uint32_t /*nativeModifiers*/) { return false; }
};

// Follows the key presses the application sees: each press toggles its key; all start off.
// Used where the system's indicators cannot be read, and for Insert everywhere.
class KeyEventLockStateSource : public LockStateSource {
public:
    bool isOn(LockKey key) const override;
    void keyPressed(LockKey key, std::uint32_t nativeModifiers) override;

private:
    bool on_[4] = {};
};

// The keyboard indicators of the X server through XKB, when the application runs on xcb, known
// from the start. On Wayland, where Qt 6.4 offers no public way to the keyboard's state, the lock
// modifiers that every key event carries: Caps Lock and Num Lock are known from the first key
// pressed in the application. Elsewhere (or when the display cannot be opened) the key-event
// stand-in.
std::unique_ptr<LockStateSource> makeSystemLockStateSource();

}  // namespace quillmark
