#pragma once

#include <memory>

#include <QObject>

#include "platform/lock_state_source.h"

namespace quillmark {

// Watches the keyboard's lock keys for the whole application: a press of Caps Lock, Insert,
// Num Lock or Scroll Lock signals its event, and when the application becomes active again all
// four are signalled (Num, Scroll, Caps, Insert) so indicators catch up with changes made in
// other programs. Inside a handler the state already reports the press.
class LockKeyWatcher : public QObject {
    Q_OBJECT
public:
    explicit LockKeyWatcher(QObject* parent = nullptr,
                            std::unique_ptr<LockStateSource> source = makeSystemLockStateSource());
    ~LockKeyWatcher() override;

    bool capsLock() const { return source_->isOn(LockKey::CapsLock); }
    bool numLock() const { return source_->isOn(LockKey::NumLock); }
    bool scrollLock() const { return source_->isOn(LockKey::ScrollLock); }
    bool insertMode() const { return source_->isOn(LockKey::Insert); }

    LockStateSource& source() { return *source_; }

signals:
    void capsLockChanged();
    void numLockChanged();
    void scrollLockChanged();
    void insertModeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyPressed(LockKey key, std::uint32_t nativeModifiers);

    std::unique_ptr<LockStateSource> source_;
};

}  // namespace quillmark
