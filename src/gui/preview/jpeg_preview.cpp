/*
 * Makes a preview from a JPEG held either in memory or in a file; both entry points reduce to a
 * FILE*. decodeOpenFile rejects files whose marker structure is incomplete, then reads the header
 * and EXIF data. It tries the thumbnail first and falls back to the picture, and finally turns the
 * result upright. decodeFile turns bad_alloc and stream read errors into failures, so no exception
 * leaves the entry points.
 */
#include "preview/jpeg_preview.h"

#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <new>
#include <optional>

#include <QFile>

#include "preview/exif_metadata.h"
#include "preview/exif_orientation.h"
#include "preview/jpeg_structure.h"
#include "preview/preview_decoders.h"

namespace quillmark {
namespace {

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

// A thumbnail is worth decoding when it is cheaper than the picture, covers the box and shows
// the same frame (same aspect ratio within 2 %).
bool thumbnailSuits(QSize thumbnail, QSize picture, QSize storedTarget) {
    // A thumbnail with at least as many pixels as the picture saves nothing and is refused.
    if (thumbnail.isEmpty() || picture.isEmpty() || thumbnail.width() < storedTarget.width() ||
        thumbnail.height() < storedTarget.height() ||
        static_cast<long long>(thumbnail.width()) * thumbnail.height() >=
            static_cast<long long>(picture.width()) * picture.height()) {
        return false;
    }
    // Compares the two aspect ratios by cross-multiplying. For example, a 160×118 thumbnail of a
    // 4000×3000 picture gives 480000/472000, about 1.017, which is within the 2 %.
    const double aspects = static_cast<double>(thumbnail.width()) * picture.height() /
                           (static_cast<double>(picture.width()) * thumbnail.height());
    return std::abs(aspects - 1.0) <= 0.02;
}

// Runs the cheapest decoder for the picture's kind.
bool decodeCheapest(JpegDecompressor& jpeg, QSize storedTarget, QImage& image,
                    PreviewSource& source) {
    // decodeFirstScans always decodes at 1/8, so it is chosen only when previewScaleNumerator
    // gives 1 for this target.
    if (jpeg->progressive_mode && previewScaleNumerator(jpeg.storedSize(), storedTarget) == 1) {
        source = PreviewSource::FirstScans;
        return decodeFirstScans(jpeg, image);
    }
    source = PreviewSource::ScaledDecode;
    return decodeScaled(jpeg, storedTarget, image);
}

std::optional<QImage> decodeThumbnail(std::span<const std::uint8_t> bytes, QSize picture,
                                      QSize storedTarget, const std::stop_token& stop) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    JpegDecompressor thumbnail(bytes, stop);
    QImage image;
    PreviewSource source;
    // The thumbnail's own EXIF data is not needed, so its APP1 segments are not kept.
    if (!thumbnail.readHeader(false) ||
        !thumbnailSuits(thumbnail.storedSize(), picture, storedTarget) ||
        !decodeCheapest(thumbnail, storedTarget, image, source)) {
        return std::nullopt;  // the picture itself is the preview then
    }
    return image;
}

PreviewResult failed(PreviewFailure failure) {
    PreviewResult result;
    result.failure = failure;
    return result;
}

PreviewResult decodeOpenFile(std::FILE* file, QSize target, const std::stop_token& stop) {
    switch (examineJpegStructure(file)) {
    case JpegStructure::NotJpeg: return failed(PreviewFailure::NotJpeg);
    case JpegStructure::Truncated: return failed(PreviewFailure::Truncated);
    case JpegStructure::Complete: break;
    }
    // examineJpegStructure leaves the file position moved, and libjpeg must start reading at byte
    // 0.
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        return failed(PreviewFailure::Unreadable);
    }
    JpegDecompressor jpeg(file, stop);
    if (!jpeg.readHeader(true)) {
        return failed(jpeg.failure());
    }
    const ExifMetadata exif = readExifMetadata(jpeg.exifPayload());
    // For orientations 5 to 8 the stored picture lies on its side. For example, a 300×200 box
    // needs a stored image of at least 200×300.
    const QSize storedTarget =
        orientationSwapsAxes(exif.orientation) ? target.transposed() : target;

    PreviewResult result;
    QImage stored;
    if (std::optional<QImage> thumbnail =
            decodeThumbnail(exif.thumbnail, jpeg.storedSize(), storedTarget, stop)) {
        stored = std::move(*thumbnail);
        result.source = PreviewSource::ExifThumbnail;
    } else if (stop.stop_requested()) {
        return failed(PreviewFailure::Cancelled);
    } else if (!decodeCheapest(jpeg, storedTarget, stored, result.source)) {
        return failed(jpeg.failure());
    }
    result.image = orientedImage(stored, exif.orientation);
    return result;
}

PreviewResult decodeFile(std::FILE* file, QSize target, const std::stop_token& stop) {
    try {
        PreviewResult result = decodeOpenFile(file, target, stop);
        // When the stream had a read error, the failure is reported as Unreadable, whatever
        // libjpeg made of the short data.
        if (!result.ok() && std::ferror(file)) {
            return failed(PreviewFailure::Unreadable);
        }
        return result;
    } catch (const std::bad_alloc&) {
        return failed(PreviewFailure::TooLarge);
    }
}

}  // namespace

PreviewResult decodePreview(std::span<const std::uint8_t> data, QSize target,
                            const std::stop_token& stop) {
    if (data.empty()) {
        return failed(PreviewFailure::NotJpeg);
    }
    // Read-only: fmemopen needs a non-const pointer but is not given write access.
    const File file(fmemopen(const_cast<std::uint8_t*>(data.data()), data.size(), "rb"));
    if (!file) {
        return failed(PreviewFailure::Unreadable);
    }
    return decodeFile(file.get(), target, stop);
}

PreviewResult decodePreviewFile(const QString& path, QSize target, const std::stop_token& stop) {
    // QFile::encodeName gives the path in the 8-bit encoding that fopen expects.
    const File file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    struct stat status {};
    // fstat on the opened descriptor checks the very file that was opened. Directories and other
    // non-regular files are refused as Unreadable.
    if (!file || fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode)) {
        return failed(PreviewFailure::Unreadable);
    }
    return decodeFile(file.get(), target, stop);
}

}  // namespace quillmark
