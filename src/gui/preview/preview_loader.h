#pragma once

#include <memory>
#include <stop_token>

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include "preview/preview_result.h"

namespace quillmark {

// Produces picture previews on a worker thread, so that the GUI thread never waits for a
// decode. Use from the GUI thread only (the thread that made the loader).
//
// request() starts decoding a picture (see decodePreviewFile for the source chosen) and gives
// a ticket; the result comes back on this object's thread as ready() or failed() with that
// ticket, the image already stretched to the box. One request at a time: a new request, or
// cancel(), stops the decode in progress, and a result that arrives for anything but the
// current request is dropped, so a late picture never lands on a later one. Destroying the
// loader cancels too (and waits the few milliseconds a stopped decode takes to notice).
//
// How the window uses it:
//   - on Open, request(path, box size × devicePixelRatio) and clear the old preview;
//   - while pendingChanged(true) holds, show a busy cursor over the preview box; the other
//     controls stay usable (HIDE and SHOW do not need the pixels);
//   - on ready(), show the image; on failed(), say why in the status bar, in the current
//     language (PreviewFailure::Cancelled is never reported);
//   - cancel() on Erase, Clear all and a cancelled Open; closing the window destroys the loader.
class PreviewLoader : public QObject {
    Q_OBJECT
public:
    using Ticket = quint64;

    explicit PreviewLoader(QObject* parent = nullptr);
    ~PreviewLoader() override;

    // Starts decoding `path` for a box of `targetDeviceSize` device pixels, superseding any
    // earlier request. Tickets are never 0.
    Ticket request(const QString& path, QSize targetDeviceSize);

    // Stops the current request; nothing more is delivered for it.
    void cancel();

    bool isPending() const { return current_ != 0; }

signals:
    void ready(quint64 ticket, const QImage& preview);
    void failed(quint64 ticket, quillmark::PreviewFailure failure);
    void pendingChanged(bool pending);

private:
    void deliver(Ticket ticket, const PreviewResult& result);
    void setCurrent(Ticket ticket);

    QThreadPool pool_;
    Ticket lastTicket_ = 0;
    Ticket current_ = 0;
    std::stop_source stop_;
};

}  // namespace quillmark
