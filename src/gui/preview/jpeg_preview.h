#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <stop_token>

#include <QImage>
#include <QSize>
#include <QString>

#include "preview/preview_result.h"

namespace quillmark {

// Decodes a JPEG picture for a preview box of `target` device pixels (as shown, upright), from
// the cheapest source that still covers the box:
//   - the EXIF thumbnail, when it covers the box once upright and its aspect ratio is within
//     2 % of the picture's (an edited picture may keep a thumbnail of what it was before);
//   - for a progressive picture whose 1/8 scale covers the box, its first scans only;
//   - otherwise the whole picture, decoded at the smallest DCT scale that covers the box.
// Whatever the source, the result is turned upright by the EXIF orientation.
//
// A truncated file is refused at once, from its marker structure, whatever the source; damaged
// data that libjpeg gets through is shown as libjpeg decodes it. A stop requested on `stop`
// ends the decode soon after with PreviewFailure::Cancelled. Nothing is thrown.
PreviewResult decodePreview(std::span<const std::uint8_t> data, QSize target,
                            const std::stop_token& stop = {});
PreviewResult decodePreviewFile(const QString& path, QSize target,
                                const std::stop_token& stop = {});

}  // namespace quillmark
