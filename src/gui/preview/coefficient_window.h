#pragma once

#include <cstdio>

#include <jpeglib.h>

namespace quillmark {

// Gives the decompressor, in place of whole-picture coefficient arrays, windows of a few
// block rows that only move forward: rows behind the window are forgotten. For a
// 24-megapixel picture that is a few hundred kilobytes instead of some 70 megabytes to
// allocate and clear.
//
// Valid only while each block row is done with before later ones are needed, as when a
// progressive picture is output from its first scan as that scan is read; a step back is
// reported as a libjpeg error. Call before jpeg_start_decompress.
void useForwardCoefficientWindows(jpeg_decompress_struct& info);

}  // namespace quillmark
