#pragma once

// EXIF data for test pictures, written with libexif: an orientation and an embedded thumbnail.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <libexif/exif-data.h>

namespace quillmark::testing {

// A whole APP1 segment (FF E1, length, "Exif\0\0", TIFF data) holding `orientation` (none when
// 0) and `thumbnail` (none when empty), ready to go right after a picture's FF D8.
inline std::string exifSegment(int orientation, std::string_view thumbnail = {}) {
    const std::unique_ptr<ExifData, void (*)(ExifData*)> data(exif_data_new(), exif_data_unref);
    if (!data) throw std::runtime_error("libexif cannot start");
    exif_data_set_byte_order(data.get(), EXIF_BYTE_ORDER_MOTOROLA);
    if (orientation != 0) {
        ExifEntry* entry = exif_entry_new();
        exif_content_add_entry(data->ifd[EXIF_IFD_0], entry);
        exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
        exif_set_short(entry->data, EXIF_BYTE_ORDER_MOTOROLA, static_cast<ExifShort>(orientation));
        exif_entry_unref(entry);
    }
    if (!thumbnail.empty()) {
        // libexif frees it with free().
        data->data = static_cast<unsigned char*>(std::malloc(thumbnail.size()));
        std::memcpy(data->data, thumbnail.data(), thumbnail.size());
        data->size = static_cast<unsigned int>(thumbnail.size());
    }
    unsigned char* saved = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data.get(), &saved, &size);
    if (saved == nullptr || size + 2 > 0xFFFF) {
        std::free(saved);
        throw std::runtime_error("EXIF data does not fit one segment");
    }
    std::string segment = "\xFF\xE1";
    segment += static_cast<char>((size + 2) >> 8);
    segment += static_cast<char>((size + 2) & 0xFF);
    segment.append(reinterpret_cast<const char*>(saved), size);
    std::free(saved);
    return segment;
}

}  // namespace quillmark::testing
