/*
 * Parses an APP1 EXIF payload with libexif into the orientation from IFD 0 and a copy of the
 * embedded thumbnail bytes. The ExifData is held by a unique_ptr whose deleter drops libexif's
 * reference, so every return path releases it.
 */
#include "preview/exif_metadata.h"

#include <memory>

#include <libexif/exif-data.h>

namespace quillmark {
namespace {

struct ExifDataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

int orientationOf(ExifData* data) {
    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // Anything but a SHORT of at least two bytes falls back to 1, so exif_get_short never reads
    // past the entry.
    if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 ||
        entry->size < 2) {
        return 1;
    }
    const int orientation = exif_get_short(entry->data, exif_data_get_byte_order(data));
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

}  // namespace

ExifMetadata readExifMetadata(std::span<const std::uint8_t> payload) {
    ExifMetadata metadata;
    if (payload.empty()) {
        return metadata;
    }
    const std::unique_ptr<ExifData, ExifDataRelease> data(exif_data_new());
    if (!data) {
        return metadata;
    }
    // Read only: no tags added or fixed up.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), payload.data(), static_cast<unsigned int>(payload.size()));
    metadata.orientation = orientationOf(data.get());
    // The bytes are copied because the ExifData holding them is released on return.
    if (data->data != nullptr && data->size > 0) {
        metadata.thumbnail.assign(data->data, data->data + data->size);
    }
    return metadata;
}

}  // namespace quillmark
