#pragma once

#include <cstdlib>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace quillmark {

// Ends the process as soon as `window` has been exposed (shown and painted) for the first time,
// without running anything queued after that paint or tearing down: what the process has used by
// then is its start-up. Used to measure start-up.
inline void exitAfterFirstExpose(QWidget& window) {
    class ExposeWatcher final : public QObject {
    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Expose) {
                if (auto* shown = qobject_cast<QWindow*>(watched); shown && shown->isExposed()) {
                    // Queued now, before the paint this exposure causes: it runs once that paint
                    // is on screen and ahead of any work the paint queues.
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(), [] { std::_Exit(EXIT_SUCCESS); },
                        Qt::QueuedConnection);
                }
            }
            return QObject::eventFilter(watched, event);
        }
    };
    window.winId();  // creates the native window to watch
    window.windowHandle()->installEventFilter(new ExposeWatcher(&window));
}

}  // namespace quillmark
