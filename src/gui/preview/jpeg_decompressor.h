#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <stop_token>

#include <jpeglib.h>

#include <QImage>

#include "preview/preview_result.h"

namespace quillmark {

// A libjpeg decompressor whose fatal errors jump back to the function driving it. Each such
// function calls `if (setjmp(jpeg.jump()) != 0) return false;` before its first libjpeg call
// and keeps only trivially destructible locals, so the jump skips no destructor; afterwards
// failure() tells why it gave up.
//
// Besides libjpeg's own errors, these also end a decode: the data ending before the picture
// does (libjpeg would pad it with grey), a stop requested on the token, more scans than a
// picture reasonably has, and a need for more than kMemoryLimit bytes.
class JpegDecompressor {
public:
    static constexpr long kMemoryLimit = 512L << 20;
    static constexpr int kScanLimit = 100;

    // Reads `file` from its current position, or `data`; either must outlive the decompressor,
    // and so must `stop`. Throws std::bad_alloc when libjpeg cannot even start.
    JpegDecompressor(std::FILE* file, const std::stop_token& stop);
    JpegDecompressor(std::span<const std::uint8_t> data, const std::stop_token& stop);
    ~JpegDecompressor();
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;

    jpeg_decompress_struct* get() { return &info_; }
    jpeg_decompress_struct* operator->() { return &info_; }
    std::jmp_buf& jump() { return hooks_.jump; }

    // Why the decode gave up (Damaged until something says otherwise).
    PreviewFailure failure() const { return hooks_.failure; }
    // Records a failure found outside libjpeg; the caller then returns.
    void fail(PreviewFailure failure) { hooks_.failure = failure; }
    bool stopRequested() const { return hooks_.stop->stop_requested(); }

    // The picture's size as stored (before any EXIF orientation).
    QSize storedSize() const;

    // Reads the picture's header, keeping its APP1 segments when `keepExif`; false on failure.
    bool readHeader(bool keepExif);

    // The payload of the first APP1 segment holding EXIF data ("Exif\0\0" onwards), or an
    // empty span; present only when readHeader kept APP1 segments.
    std::span<const std::uint8_t> exifPayload() const;

private:
    // Standard layout, error manager first: libjpeg hands callbacks a pointer to it.
    struct Hooks {
        jpeg_error_mgr errors;
        jpeg_progress_mgr progress;
        std::jmp_buf jump;
        PreviewFailure failure;
        const std::stop_token* stop;
    };
    explicit JpegDecompressor(const std::stop_token& stop);

    Hooks hooks_{};
    std::FILE* file_ = nullptr;
    std::span<const std::uint8_t> data_;
    jpeg_decompress_struct info_{};
};

// Asks for output that fills a Format_RGBX8888 image: RGB, or CMYK turned into RGB by
// readOutputImage.
void chooseOutputColour(JpegDecompressor& jpeg);

// Reads the output pass that jpeg_start_decompress or jpeg_start_output began into `image`.
// Runs under the caller's setjmp; false (with the failure recorded) when stopped or too large.
bool readOutputImage(JpegDecompressor& jpeg, QImage& image);

}  // namespace quillmark
