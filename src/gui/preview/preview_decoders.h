#pragma once

#include <QImage>
#include <QSize>

#include "preview/jpeg_decompressor.h"

namespace quillmark {

// The decoders a preview chooses from, each run on a decompressor whose header has been read.
// They give the picture as stored (not yet oriented) in `image` and true, or false with the
// reason in jpeg.failure(). `target` is the box the preview must cover, in stored orientation.

// The whole picture at libjpeg's smallest DCT scale (n/8) whose output still covers `target`.
bool decodeScaled(JpegDecompressor& jpeg, QSize target, QImage& image);

// A progressive picture in buffered-image mode: only its scans up to the first one of every
// component (the DC coefficients) are read, and the output is at 1/8 scale, a pixel per block.
bool decodeFirstScans(JpegDecompressor& jpeg, QImage& image);

// The scale numerator (over 8) that decodeScaled uses for a picture of `picture` size.
int previewScaleNumerator(QSize picture, QSize target);

}  // namespace quillmark
