/*
 * afterFirstPaint creates a watcher that the window owns, so a window destroyed before painting
 * takes the watcher and its work with it. The watcher filters the window's events; on the first
 * Paint it removes itself and queues a zero-delay timer on itself. When the timer fires, the
 * watcher moves the work out, schedules its own deletion and runs the work.
 */
#include "windows/first_paint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quillmark {
namespace {

class FirstPaintWatcher final : public QObject {
public:
    FirstPaintWatcher(QWidget& window, std::function<void()> work)
        : QObject(&window), work_(std::move(work)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Removing the filter at once keeps further paints, before the timer fires, from
            // queueing a second run.
            watched->removeEventFilter(this);
            // Queued, so the paint under way completes and reaches the screen first.
            QTimer::singleShot(0, this, [this] {
                // The work is moved to a local so that it is held by the running lambda and not by
                // the watcher that deleteLater will remove.
                const std::function<void()> work = std::move(work_);
                deleteLater();
                work();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> work_;
};

}  // namespace

void afterFirstPaint(QWidget& window, std::function<void()> work) {
    new FirstPaintWatcher(window, std::move(work));
}

}  // namespace quillmark
