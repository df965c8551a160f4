/*
 * Binds one PreviewLoader to a QLabel. show() empties the label and requests a decode sized to it
 * in device pixels. The loader's signals come back as the busy cursor, the pixmap or a failed()
 * signal. The object is the label's child, so of() finds it again.
 */
#include "preview/label_preview.h"

#include <QLabel>
#include <QPixmap>

namespace quillmark {

LabelPreview* LabelPreview::of(QLabel* label) {
    if (auto* existing = label->findChild<LabelPreview*>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    return new LabelPreview(label);
}

LabelPreview::LabelPreview(QLabel* label) : QObject(label), label_(label) {
    connect(&loader_, &PreviewLoader::pendingChanged, this, [this](bool pending) {
        if (pending) {
            label_->setCursor(Qt::BusyCursor);
        } else {
            label_->unsetCursor();
        }
    });
    connect(&loader_, &PreviewLoader::ready, this, [this](quint64, const QImage& image) {
        QPixmap pixmap = QPixmap::fromImage(image);
        // The image has the label's size in device pixels; this ratio makes the label draw it at
        // its logical size.
        pixmap.setDevicePixelRatio(label_->devicePixelRatioF());
        label_->setPixmap(pixmap);
    });
    connect(&loader_, &PreviewLoader::failed, this,
            [this](quint64, PreviewFailure failure) { emit failed(failure); });
}

void LabelPreview::show(const QString& path) {
    label_->clear();
    loader_.request(path, label_->size() * label_->devicePixelRatioF());
}

void LabelPreview::clear() {
    loader_.cancel();
    label_->clear();
}

}  // namespace quillmark
