/*
 * Picks the smallest libjpeg scale whose output still covers the preview box and decodes the whole
 * picture at it.
 */
#include "preview/preview_decoders.h"

namespace quillmark {

int previewScaleNumerator(QSize picture, QSize target) {
    if (picture.isEmpty() || target.isEmpty()) {
        return 8;
    }
    // Example: a 4000×3000 picture for a 600×400 box gives 500×375 at n=1, which is too small, and
    // 1000×750 at n=2, so the result is 2.
    for (int n = 1; n < 8; ++n) {
        // libjpeg rounds scaled sizes up.
        const long long width = (static_cast<long long>(picture.width()) * n + 7) / 8;
        const long long height = (static_cast<long long>(picture.height()) * n + 7) / 8;
        if (width >= target.width() && height >= target.height()) {
            return n;
        }
    }
    return 8;
}

bool decodeScaled(JpegDecompressor& jpeg, QSize target, QImage& image) {
    if (setjmp(jpeg.jump()) != 0) {
        return false;
    }
    chooseOutputColour(jpeg);
    jpeg->scale_num = static_cast<unsigned>(previewScaleNumerator(jpeg.storedSize(), target));
    jpeg->scale_denom = 8;
    // Accurate integer DCT and smooth chroma upsampling, at some cost in speed.
    jpeg->dct_method = JDCT_ISLOW;
    jpeg->do_fancy_upsampling = TRUE;
    jpeg_start_decompress(jpeg.get());
    return readOutputImage(jpeg, image);
}

}  // namespace quillmark
