// Any bytes as a picture to preview: a preview or a failure, never a crash, a leak or a
// runaway in memory.
#include <cstddef>
#include <cstdint>
#include <span>

#include "preview/jpeg_preview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const quillmark::PreviewResult result =
        quillmark::decodePreview(std::span(data, size), QSize(201, 129));
    if (result.ok() == result.image.isNull()) {
        __builtin_trap();
    }
    return 0;
}
