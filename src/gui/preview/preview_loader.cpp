/*
 * Runs each preview decode on a one-thread pool and hands the result back to the GUI thread by a
 * queued call. Each request gets a fresh stop_source and the next ticket. current_ holds the
 * ticket whose result is still wanted, or 0 when none. Only setCurrent() changes current_, so
 * pendingChanged fires only on a real flip.
 */
#include "preview/preview_loader.h"

#include <QMetaObject>

#include "preview/jpeg_preview.h"

namespace quillmark {

PreviewLoader::PreviewLoader(QObject* parent) : QObject(parent) {
    // One decode at a time: a superseded one stops within a row or two.
    pool_.setMaxThreadCount(1);
}

PreviewLoader::~PreviewLoader() {
    stop_.request_stop();
    // Waits for a running decode, whose task captured this, before the members go away.
    pool_.waitForDone();
}

PreviewLoader::Ticket PreviewLoader::request(const QString& path, QSize targetDeviceSize) {
    // The old decode's token is stopped before it is replaced, so that decode quits early and its
    // result is never queued.
    stop_.request_stop();
    stop_ = std::stop_source();
    const Ticket ticket = ++lastTicket_;
    setCurrent(ticket);
    pool_.start([this, ticket, path, targetDeviceSize, stop = stop_.get_token()] {
        PreviewResult result = decodePreviewFile(path, targetDeviceSize, stop);
        if (result.ok()) {
            result.image = result.image.scaled(targetDeviceSize, Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation);
        }
        // A decode stopped meanwhile sends nothing; deliver() would drop it anyway, since its
        // ticket is no longer current.
        if (stop.stop_requested()) {
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, ticket, result = std::move(result)] { deliver(ticket, result); },
            Qt::QueuedConnection);
    });
    return ticket;
}

void PreviewLoader::cancel() {
    stop_.request_stop();
    setCurrent(0);
}

void PreviewLoader::deliver(Ticket ticket, const PreviewResult& result) {
    if (ticket != current_) {
        return;  // cancelled or superseded after it finished
    }
    setCurrent(0);
    if (result.ok()) {
        emit ready(ticket, result.image);
    } else if (result.failure != PreviewFailure::Cancelled) {
        emit failed(ticket, *result.failure);
    }
}

void PreviewLoader::setCurrent(Ticket ticket) {
    const bool wasPending = isPending();
    current_ = ticket;
    if (wasPending != isPending()) {
        emit pendingChanged(isPending());
    }
}

}  // namespace quillmark
