#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace quillmark {

// Ends the application once `window` has been exposed (shown and painted) for the first time;
// used to measure start-up.
inline void quitAfterFirstExpose(QWidget& window)
{
    class ExposeWatcher final : public QObject {
    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Expose) {
                if (auto* shown = qobject_cast<QWindow*>(watched); shown && shown->isExposed()) {
                    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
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
