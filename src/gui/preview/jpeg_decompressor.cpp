/*
 * Wraps a libjpeg decompressor so that fatal errors, a requested stop and a runaway scan count all
 * end in a longjmp to the caller's setjmp, with the reason left in Hooks::failure. The error and
 * progress callbacks reach Hooks by casting libjpeg's error-manager pointer. Data comes either
 * from a file, through a source manager reading large blocks, or from memory through jpeg_mem_src;
 * readHeader attaches one of them and must precede any decode. readOutputImage then decodes rows
 * straight into a QImage, converting inverted CMYK rows to RGB when needed.
 */
#include "preview/jpeg_decompressor.h"

#include <cstring>
#include <new>
#include <type_traits>

#include <jerror.h>

namespace quillmark {
namespace {

// An output larger than this is refused: the preview box is a couple of hundred pixels wide.
constexpr long long kOutputPixelLimit = 16LL << 20;

// Sorts libjpeg message codes into preview failures: a missing start marker or empty input means
// not a JPEG, and running out of data means truncation. Memory and size limits give TooLarge, and
// every other code counts as damage.
PreviewFailure failureOf(int code) {
    switch (code) {
    case JERR_NO_SOI:
    case JERR_INPUT_EMPTY: return PreviewFailure::NotJpeg;
    case JERR_INPUT_EOF:
    case JWRN_JPEG_EOF: return PreviewFailure::Truncated;
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE:
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW: return PreviewFailure::TooLarge;
    default: return PreviewFailure::Damaged;
    }
}

template <typename Hooks>
[[noreturn]] void jumpBack(j_common_ptr info, PreviewFailure failure) {
    // Valid only because info->err points at Hooks::errors, the first member of a standard-layout
    // struct.
    auto* hooks = reinterpret_cast<Hooks*>(info->err);
    hooks->failure = failure;
    std::longjmp(hooks->jump, 1);
}

template <typename Hooks>
[[noreturn]] void exitOnError(j_common_ptr info) {
    jumpBack<Hooks>(info, failureOf(info->err->msg_code));
}

// Warnings about damaged data are let through, as viewers do; running out of data is not.
template <typename Hooks>
void emitMessage(j_common_ptr info, int level) {
    // Negative levels are warnings. Only the end-of-data warning, raised by a source that has run
    // out, stops the decode.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        jumpBack<Hooks>(info, PreviewFailure::Truncated);
    }
}

// Called by libjpeg once per row group while it decodes.
template <typename Hooks>
void checkProgress(j_common_ptr info) {
    const auto* hooks = reinterpret_cast<Hooks*>(info->err);
    // A stop checked here interrupts libjpeg itself, between the checks that callers make around
    // their own loops.
    if (hooks->stop->stop_requested()) {
        jumpBack<Hooks>(info, PreviewFailure::Cancelled);
    }
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    // A progressive stream with more than kScanLimit (100) scans is given up as Damaged instead of
    // being decoded scan after scan.
    if (decompress->input_scan_number > JpegDecompressor::kScanLimit) {
        jumpBack<Hooks>(info, PreviewFailure::Damaged);
    }
}

// A source reading a file in large blocks. libjpeg's own reads 4 KB at a time, which keeps its
// fast Huffman decoder (it wants a few kilobytes of data ahead) idle most of the time.
struct FileSource {
    // 1 << 18 is 256 KB per fread.
    static constexpr std::size_t kBlockSize = 1 << 18;

    jpeg_source_mgr manager;  // first: libjpeg sees only this
    std::FILE* file;
    JOCTET* block;
    // Tells an empty file (nothing ever read) apart from one that ends early.
    bool readAny;
};

// Nothing to open or close: the file belongs to the caller, and the block lives in libjpeg's
// permanent pool.
void startSource(j_decompress_ptr) {}
void endSource(j_decompress_ptr) {}

boolean fillFromFile(j_decompress_ptr info) {
    auto* source = reinterpret_cast<FileSource*>(info->src);
    std::size_t count = std::fread(source->block, 1, FileSource::kBlockSize, source->file);
    // A count of 0 means either end of file or a read error; decodeFile later asks ferror which it
    // was.
    if (count == 0) {
        if (!source->readAny) {
            info->err->msg_code = JERR_INPUT_EMPTY;
            info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
        }
        // What libjpeg's sources do at the end of the data: warn, then an end-of-image marker.
        info->err->msg_code = JWRN_JPEG_EOF;
        // With emitMessage installed, this warning jumps back as Truncated.
        info->err->emit_message(reinterpret_cast<j_common_ptr>(info), -1);
        source->block[0] = 0xFF;
        source->block[1] = JPEG_EOI;
        count = 2;
    }
    source->readAny = true;
    source->manager.next_input_byte = source->block;
    source->manager.bytes_in_buffer = count;
    return TRUE;
}

void skipInFile(j_decompress_ptr info, long count) {
    auto* source = reinterpret_cast<FileSource*>(info->src);
    if (count <= 0) {
        return;
    }
    const auto wanted = static_cast<std::size_t>(count);
    if (wanted <= source->manager.bytes_in_buffer) {
        source->manager.next_input_byte += wanted;
        source->manager.bytes_in_buffer -= wanted;
        return;
    }
    // The buffered bytes count toward the skip and only the rest is sought in the file. For
    // example, skipping 1000 bytes with 300 buffered seeks 700 forward and empties the buffer, so
    // the next fill reads from the new position.
    const long beyond = static_cast<long>(wanted - source->manager.bytes_in_buffer);
    source->manager.bytes_in_buffer = 0;
    if (std::fseek(source->file, beyond, SEEK_CUR) != 0) {
        std::fseek(source->file, 0, SEEK_END);  // the next read then finds the end
    }
}

void readFromFile(j_decompress_ptr info, std::FILE* file) {
    // The manager and its block both come from JPOOL_PERMANENT, so jpeg_destroy_decompress frees
    // them. A null pointer with zero bytes makes libjpeg's first read call fillFromFile.
    auto* source = static_cast<FileSource*>(info->mem->alloc_small(
        reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(FileSource)));
    source->file = file;
    source->block = static_cast<JOCTET*>(info->mem->alloc_large(
        reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, FileSource::kBlockSize));
    source->readAny = false;
    source->manager.init_source = startSource;
    source->manager.fill_input_buffer = fillFromFile;
    source->manager.skip_input_data = skipInFile;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = endSource;
    source->manager.next_input_byte = nullptr;
    source->manager.bytes_in_buffer = 0;
    info->src = &source->manager;
}

// Adobe writes CMYK JPEG pictures inverted; libjpeg hands the samples over as stored.
void convertInvertedCmykRow(std::uint8_t* row, int width) {
    for (int x = 0; x < width; ++x) {
        std::uint8_t* p = row + 4 * x;
        // Stored values are 255 minus the ink, so stored channel times stored K over 255 gives
        // RGB. For example, C=200 and K=128 give 200*128/255, which is 100.
        const unsigned k = p[3];
        p[0] = static_cast<std::uint8_t>(p[0] * k / 255);
        p[1] = static_cast<std::uint8_t>(p[1] * k / 255);
        p[2] = static_cast<std::uint8_t>(p[2] * k / 255);
        // The fourth byte becomes the padding byte of Format_RGBX8888.
        p[3] = 255;
    }
}

}  // namespace

JpegDecompressor::JpegDecompressor(std::FILE* file, const std::stop_token& stop)
    : JpegDecompressor(stop) {
    file_ = file;
}

JpegDecompressor::JpegDecompressor(std::span<const std::uint8_t> data, const std::stop_token& stop)
    : JpegDecompressor(stop) {
    data_ = data;
}

JpegDecompressor::JpegDecompressor(const std::stop_token& stop) {
    static_assert(std::is_standard_layout_v<Hooks>);
    hooks_.stop = &stop;
    hooks_.failure = PreviewFailure::Damaged;
    // jpeg_std_error installs the default handlers, so the overrides must come after it.
    info_.err = jpeg_std_error(&hooks_.errors);
    hooks_.errors.error_exit = exitOnError<Hooks>;
    hooks_.errors.emit_message = emitMessage<Hooks>;
    hooks_.progress.progress_monitor = checkProgress<Hooks>;
    // A failure inside jpeg_create_decompress lands here and leaves the constructor as
    // std::bad_alloc, its only way to report it.
    if (setjmp(hooks_.jump) != 0) {
        jpeg_destroy_decompress(&info_);  // frees whatever creation got
        throw std::bad_alloc();
    }
    jpeg_create_decompress(&info_);
    // Caps libjpeg's memory at kMemoryLimit (512 MB); failureOf maps libjpeg's memory errors to
    // TooLarge.
    info_.mem->max_memory_to_use = kMemoryLimit;
    // Attached after creation, because jpeg_create_decompress clears the struct's fields other
    // than err.
    info_.progress = &hooks_.progress;
}

JpegDecompressor::~JpegDecompressor() { jpeg_destroy_decompress(&info_); }

QSize JpegDecompressor::storedSize() const {
    return {static_cast<int>(info_.image_width), static_cast<int>(info_.image_height)};
}

std::span<const std::uint8_t> JpegDecompressor::exifPayload() const {
    static constexpr char kExifHeader[] = "Exif\0";  // with the terminator: six bytes
    for (jpeg_saved_marker_ptr marker = info_.marker_list; marker; marker = marker->next) {
        // APP0 + 1 is APP1. Comparing all six prefix bytes skips APP1 segments that hold something
        // other than EXIF.
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= sizeof kExifHeader &&
            std::memcmp(marker->data, kExifHeader, sizeof kExifHeader) == 0) {
            return {marker->data, marker->data_length};
        }
    }
    return {};
}

bool JpegDecompressor::readHeader(bool keepExif) {
    if (setjmp(hooks_.jump) != 0) {
        return false;
    }
    // The source is attached here rather than in the constructor, so its allocation failures reach
    // this setjmp and return false.
    if (file_ != nullptr) {
        readFromFile(&info_, file_);
    } else {
        jpeg_mem_src(&info_, data_.data(), static_cast<unsigned long>(data_.size()));
    }
    if (keepExif) {
        // 0xFFFF keeps each APP1 segment whole, since no segment can be longer.
        jpeg_save_markers(&info_, JPEG_APP0 + 1, 0xFFFF);
    }
    // TRUE makes a stream holding only tables, with no picture, an error rather than a quiet
    // return.
    jpeg_read_header(&info_, TRUE);
    return true;
}

void chooseOutputColour(JpegDecompressor& jpeg) {
    // YCCK is delivered as CMYK, so both Adobe kinds take readOutputImage's inverted-CMYK path.
    // Everything else asks for RGBX, which fills the 4-byte QImage pixels directly.
    const bool cmyk = jpeg->jpeg_color_space == JCS_CMYK || jpeg->jpeg_color_space == JCS_YCCK;
    jpeg->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
}

bool readOutputImage(JpegDecompressor& jpeg, QImage& image) {
    // 64-bit arithmetic keeps two large dimensions from overflowing before the check against 16 <<
    // 20, which is 16,777,216 pixels.
    const long long pixels = static_cast<long long>(jpeg->output_width) * jpeg->output_height;
    if (pixels > kOutputPixelLimit) {
        jpeg.fail(PreviewFailure::TooLarge);
        return false;
    }
    image = QImage(static_cast<int>(jpeg->output_width), static_cast<int>(jpeg->output_height),
                   QImage::Format_RGBX8888);
    // QImage gives a null image when it cannot allocate the pixels.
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
        // Each row decodes straight into the image's own scanline, and reading one row per call
        // lets the stop be checked between rows.
        JSAMPROW row = image.scanLine(static_cast<int>(jpeg->output_scanline));
        jpeg_read_scanlines(jpeg.get(), &row, 1);
        if (cmyk) {
            convertInvertedCmykRow(row, image.width());
        }
    }
    return true;
}

}  // namespace quillmark
