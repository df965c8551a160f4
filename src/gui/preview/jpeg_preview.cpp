#include "preview/jpeg_preview.h"

#include <csetjmp>
#include <cstdio>

#include <QFile>

#include <jpeglib.h>

namespace quillmark {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the
// decoder, which then gives up on the picture.
struct JumpingErrorManager {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
};

[[noreturn]] void jumpOnError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JumpingErrorManager*>(info->err);
    std::longjmp(errors->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

class Decompressor {
public:
    explicit Decompressor(JumpingErrorManager& errors)
    {
        info_.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = jumpOnError;
        errors.manager.output_message = ignoreMessage;
        jpeg_create_decompress(&info_);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info_); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct* operator->() { return &info_; }
    jpeg_decompress_struct* get() { return &info_; }

private:
    jpeg_decompress_struct info_{};
};

// Adobe writes CMYK JPEG pictures inverted; libjpeg hands the samples over as stored.
void convertInvertedCmykRow(std::uint8_t* row, int width)
{
    for (int x = 0; x < width; ++x) {
        std::uint8_t* p = row + 4 * x;
        const unsigned k = p[3];
        p[0] = static_cast<std::uint8_t>(p[0] * k / 255);
        p[1] = static_cast<std::uint8_t>(p[1] * k / 255);
        p[2] = static_cast<std::uint8_t>(p[2] * k / 255);
        p[3] = 255;
    }
}

// Runs the whole decode; every libjpeg call sits between setjmp and the end of this function,
// and only trivially destructible locals are created after setjmp.
bool decodeInto(Decompressor& jpeg, JumpingErrorManager& errors,
                std::span<const std::uint8_t> data, QSize target, QImage& image)
{
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    jpeg_mem_src(jpeg.get(), data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(jpeg.get(), TRUE);

    const bool cmyk = jpeg->jpeg_color_space == JCS_CMYK || jpeg->jpeg_color_space == JCS_YCCK;
    jpeg->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
    jpeg->scale_num = static_cast<unsigned>(previewScaleNumerator(
        QSize(static_cast<int>(jpeg->image_width), static_cast<int>(jpeg->image_height)), target));
    jpeg->scale_denom = 8;
    jpeg->dct_method = JDCT_ISLOW;
    jpeg->do_fancy_upsampling = TRUE;
    jpeg_start_decompress(jpeg.get());

    image = QImage(static_cast<int>(jpeg->output_width), static_cast<int>(jpeg->output_height),
                   QImage::Format_RGBX8888);
    if (image.isNull()) {
        return false;
    }
    while (jpeg->output_scanline < jpeg->output_height) {
        const int y = static_cast<int>(jpeg->output_scanline);
        JSAMPROW row = image.scanLine(y);
        jpeg_read_scanlines(jpeg.get(), &row, 1);
        if (cmyk) {
            convertInvertedCmykRow(row, image.width());
        }
    }
    jpeg_finish_decompress(jpeg.get());
    return true;
}

}  // namespace

int previewScaleNumerator(QSize picture, QSize target)
{
    if (picture.isEmpty() || target.isEmpty()) {
        return 8;
    }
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

QImage decodeJpegPreview(std::span<const std::uint8_t> data, QSize target)
{
    if (data.empty()) {
        return {};
    }
    JumpingErrorManager errors;
    Decompressor jpeg(errors);
    QImage image;
    if (!decodeInto(jpeg, errors, data, target, image)) {
        return {};
    }
    return image;
}

QImage decodeJpegPreview(const QString& path, QSize target)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0) {
        return {};
    }
    // Mapped rather than read: a large photo is not copied before decoding.
    if (const uchar* mapped = file.map(0, file.size())) {
        return decodeJpegPreview(std::span(mapped, static_cast<std::size_t>(file.size())), target);
    }
    const QByteArray bytes = file.readAll();
    return decodeJpegPreview(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                  static_cast<std::size_t>(bytes.size())),
        target);
}

}  // namespace quillmark
