#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quillmark {

// What a preview needs from a picture's EXIF data, read with libexif.
struct ExifMetadata {
    // The EXIF orientation, 1 to 8 (1, the picture as stored, when absent or invalid).
    int orientation = 1;
    // The embedded thumbnail, as stored (normally a JPEG picture); empty when there is none.
    std::vector<std::uint8_t> thumbnail;
};

// Reads the payload of an APP1 EXIF segment ("Exif\0\0" and the TIFF structure). Anything
// libexif cannot make sense of gives the defaults; nothing is thrown but std::bad_alloc.
ExifMetadata readExifMetadata(std::span<const std::uint8_t> payload);

}  // namespace quillmark
