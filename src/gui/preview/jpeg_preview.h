#pragma once

#include <cstdint>
#include <span>

#include <QImage>
#include <QSize>
#include <QString>

namespace quillmark {

// Decodes a JPEG picture for display at about `target` size: libjpeg's DCT scaling picks the
// smallest scale (n/8) whose output still covers the target, so a large photo is never decoded
// at full size. The result is that decoded image, not yet stretched to the target.
// Anything that is not a decodable JPEG picture gives a null image; nothing is thrown.
QImage decodeJpegPreview(std::span<const std::uint8_t> data, QSize target);
QImage decodeJpegPreview(const QString& path, QSize target);

// The scale numerator (over 8) that decodeJpegPreview uses for a picture of `picture` size.
int previewScaleNumerator(QSize picture, QSize target);

}  // namespace quillmark
