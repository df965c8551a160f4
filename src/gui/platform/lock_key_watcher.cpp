/*
 * Turns application-wide events into lock-key signals, with the state read from a LockStateSource
 * the watcher owns. The constructor installs the watcher as the application's event filter.
 * eventFilter sends each non-repeated key press that reaches a window either to keyPressed, for
 * the four lock keys, or to the source's keySeen, for any other key.
 */
#include "platform/lock_key_watcher.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

namespace quillmark {

LockKeyWatcher::LockKeyWatcher(QObject* parent, std::unique_ptr<LockStateSource> source)
    : QObject(parent), source_(std::move(source)) {
    // Without an application object nothing is filtered, so no signals come.
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

LockKeyWatcher::~LockKeyWatcher() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool LockKeyWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ApplicationActivate && watched == QCoreApplication::instance()) {
        emit numLockChanged();
        emit scrollLockChanged();
        emit capsLockChanged();
        emit insertModeChanged();
    } else if (event->type() == QEvent::KeyPress && qobject_cast<QWindow*>(watched) != nullptr) {
        // Each key press reaches the application filter once per receiver on its way; the
        // window is its first stop.
        const auto* key = static_cast<QKeyEvent*>(event);
        // A held key repeats; skipping repeats keeps a held Caps Lock from toggling the source
        // once per repeat.
        if (!key->isAutoRepeat()) {
            const std::uint32_t modifiers = key->nativeModifiers();
            switch (key->key()) {
            case Qt::Key_CapsLock: keyPressed(LockKey::CapsLock, modifiers); break;
            case Qt::Key_Insert: keyPressed(LockKey::Insert, modifiers); break;
            case Qt::Key_NumLock: keyPressed(LockKey::NumLock, modifiers); break;
            case Qt::Key_ScrollLock: keyPressed(LockKey::ScrollLock, modifiers); break;
            default:
                // Any other key lets the source correct Caps and Num Lock from the modifiers that
                // key carries.
                if (source_->keySeen(modifiers)) {
                    emit capsLockChanged();
                    emit numLockChanged();
                }
                break;
            }
        }
    }
    // The event is never consumed, so its usual receivers still get it.
    return QObject::eventFilter(watched, event);
}

void LockKeyWatcher::keyPressed(LockKey key, std::uint32_t nativeModifiers) {
    // The source learns of the press before the signal, so handlers already read the new state.
    // keyHandled runs afterwards so the source can drop state it kept only for those handlers.
    source_->keyPressed(key, nativeModifiers);
    switch (key) {
    case LockKey::CapsLock: emit capsLockChanged(); break;
    case LockKey::Insert: emit insertModeChanged(); break;
    case LockKey::NumLock: emit numLockChanged(); break;
    case LockKey::ScrollLock: emit scrollLockChanged(); break;
    }
    source_->keyHandled(key);
}

}  // namespace quillmark
