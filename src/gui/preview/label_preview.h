#pragma once

#include <QObject>
#include <QString>

#include "preview/preview_loader.h"

class QLabel;

namespace quillmark {

// A label showing picture previews, decoded by a PreviewLoader: the label empties at once
// when a picture is asked for, shows a busy cursor until its preview is in, then shows it
// stretched to the label's size at the screen's pixel density. A result for anything but the
// last picture asked for is dropped.
//
// The window keeps no object for it: LabelPreview::of(label) gives the label's own, made on
// first use and destroyed with the label (which stops a decode in progress).
class LabelPreview : public QObject {
    Q_OBJECT
public:
    static LabelPreview* of(QLabel* label);

    // Shows the picture at `path` once decoded; the label is empty meanwhile, and stays empty
    // when the picture cannot be previewed (failed() then says why).
    void show(const QString& path);

    // Stops any decode in progress and empties the label.
    void clear();

    bool isPending() const { return loader_.isPending(); }

signals:
    // The last picture asked for has no preview; never PreviewFailure::Cancelled.
    void failed(quillmark::PreviewFailure failure);

private:
    explicit LabelPreview(QLabel* label);

    QLabel* label_;
    PreviewLoader loader_;
};

}  // namespace quillmark
