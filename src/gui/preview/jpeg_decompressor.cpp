#include "preview/jpeg_decompressor.h"

#include <cstring>
#include <new>
#include <type_traits>

#include <jerror.h>

namespace quillmark {
namespace {

// An output larger than this is refused: the preview box is a couple of hundred pixels wide.
constexpr long long kOutputPixelLimit = 16LL << 20;

PreviewFailure failureOf(int code)
{
    switch (code) {
    case JERR_NO_SOI:
    case JERR_INPUT_EMPTY:
        return PreviewFailure::NotJpeg;
    case JERR_INPUT_EOF:
    case JWRN_JPEG_EOF:
        return PreviewFailure::Truncated;
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE:
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
        return PreviewFailure::TooLarge;
    default:
        return PreviewFailure::Damaged;
    }
}

template <typename Hooks>
[[noreturn]] void jumpBack(j_common_ptr info, PreviewFailure failure)
{
    auto* hooks = reinterpret_cast<Hooks*>(info->err);
    hooks->failure = failure;
    std::longjmp(hooks->jump, 1);
}

template <typename Hooks>
[[noreturn]] void exitOnError(j_common_ptr info)
{
    jumpBack<Hooks>(info, failureOf(info->err->msg_code));
}

// Warnings about damaged data are let through, as viewers do; running out of data is not.
template <typename Hooks>
void emitMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        jumpBack<Hooks>(info, PreviewFailure::Truncated);
    }
}

// Called by libjpeg once per row group while it decodes.
template <typename Hooks>
void checkProgress(j_common_ptr info)
{
    const auto* hooks = reinterpret_cast<Hooks*>(info->err);
    if (hooks->stop->stop_requested()) {
        jumpBack<Hooks>(info, PreviewFailure::Cancelled);
    }
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > JpegDecompressor::kScanLimit) {
        jumpBack<Hooks>(info, PreviewFailure::Damaged);
    }
}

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

}  // namespace

JpegDecompressor::JpegDecompressor(std::FILE* file, const std::stop_token& stop)
    : JpegDecompressor(stop)
{
    file_ = file;
}

JpegDecompressor::JpegDecompressor(std::span<const std::uint8_t> data, const std::stop_token& stop)
    : JpegDecompressor(stop)
{
    data_ = data;
}

JpegDecompressor::JpegDecompressor(const std::stop_token& stop)
{
    static_assert(std::is_standard_layout_v<Hooks>);
    hooks_.stop = &stop;
    hooks_.failure = PreviewFailure::Damaged;
    info_.err = jpeg_std_error(&hooks_.errors);
    hooks_.errors.error_exit = exitOnError<Hooks>;
    hooks_.errors.emit_message = emitMessage<Hooks>;
    hooks_.progress.progress_monitor = checkProgress<Hooks>;
    if (setjmp(hooks_.jump) != 0) {
        jpeg_destroy_decompress(&info_);  // frees whatever creation got
        throw std::bad_alloc();
    }
    jpeg_create_decompress(&info_);
    info_.mem->max_memory_to_use = kMemoryLimit;
    info_.progress = &hooks_.progress;
}

JpegDecompressor::~JpegDecompressor()
{
    jpeg_destroy_decompress(&info_);
}

QSize JpegDecompressor::storedSize() const
{
    return {static_cast<int>(info_.image_width), static_cast<int>(info_.image_height)};
}

std::span<const std::uint8_t> JpegDecompressor::exifPayload() const
{
    static constexpr char kExifHeader[] = "Exif\0";  // with the terminator: six bytes
    for (jpeg_saved_marker_ptr marker = info_.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= sizeof kExifHeader
            && std::memcmp(marker->data, kExifHeader, sizeof kExifHeader) == 0) {
            return {marker->data, marker->data_length};
        }
    }
    return {};
}

bool JpegDecompressor::readHeader(bool keepExif)
{
    if (setjmp(hooks_.jump) != 0) {
        return false;
    }
    if (file_ != nullptr) {
        jpeg_stdio_src(&info_, file_);
    } else {
        jpeg_mem_src(&info_, data_.data(), static_cast<unsigned long>(data_.size()));
    }
    if (keepExif) {
        jpeg_save_markers(&info_, JPEG_APP0 + 1, 0xFFFF);
    }
    jpeg_read_header(&info_, TRUE);
    return true;
}

void chooseOutputColour(JpegDecompressor& jpeg)
{
    const bool cmyk = jpeg->jpeg_color_space == JCS_CMYK || jpeg->jpeg_color_space == JCS_YCCK;
    jpeg->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
}

bool readOutputImage(JpegDecompressor& jpeg, QImage& image)
{
    const long long pixels = static_cast<long long>(jpeg->output_width) * jpeg->output_height;
    if (pixels > kOutputPixelLimit) {
        jpeg.fail(PreviewFailure::TooLarge);
        return false;
    }
    image = QImage(static_cast<int>(jpeg->output_width), static_cast<int>(jpeg->output_height),
                   QImage::Format_RGBX8888);
    if (image.isNull()) {
        jpeg.fail(PreviewFailure::TooLarge);
        return false;
    }
    const bool cmyk = jpeg->out_color_space == JCS_CMYK;
    while (jpeg->output_scanline < jpeg->output_height) {
        if (jpeg.stopRequested()) {
            jpeg.fail(PreviewFailure::Cancelled);
            return false;
        }
        JSAMPROW row = image.scanLine(static_cast<int>(jpeg->output_scanline));
        jpeg_read_scanlines(jpeg.get(), &row, 1);
        if (cmyk) {
            convertInvertedCmykRow(row, image.width());
        }
    }
    return true;
}

}  // namespace quillmark
