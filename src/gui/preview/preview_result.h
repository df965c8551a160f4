#pragma once

#include <optional>

#include <QImage>

namespace quillmark {

// Why a picture has no preview.
enum class PreviewFailure {
    NotJpeg,     // the file does not start as a JPEG picture does
    Truncated,   // the file ends before the picture does
    Damaged,     // libjpeg refuses the picture's data
    TooLarge,    // decoding it would take more memory than a preview may
    Unreadable,  // the file cannot be opened or read
    Cancelled,   // the decode was stopped on request (never shown to the user)
};

// Where a preview's pixels came from: the cheapest source that still covers the preview box.
enum class PreviewSource {
    ExifThumbnail,  // the thumbnail embedded in the EXIF data
    FirstScans,     // a progressive picture's first scan of each component, at 1/8 scale
    ScaledDecode,   // the whole picture, decoded at the smallest DCT scale covering the box
};

// A decoded preview, turned upright by the picture's EXIF orientation but not yet stretched
// to the box; or the reason there is none.
struct PreviewResult {
    QImage image;
    PreviewSource source = PreviewSource::ScaledDecode;
    std::optional<PreviewFailure> failure;

    bool ok() const { return !failure.has_value(); }
};

}  // namespace quillmark
