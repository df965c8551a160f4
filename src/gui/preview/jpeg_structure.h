#pragma once

#include <cstdio>

namespace quillmark {

// What the marker structure of a file says before anything is decoded.
enum class JpegStructure {
    NotJpeg,    // no start-of-image marker at the start
    Truncated,  // the data ends before an end-of-image marker
    Complete,   // an end-of-image marker closes the picture (trailing bytes allowed)
};

// Walks the file's marker segments and entropy-coded data, skipping segments by their length,
// to see whether the picture ends before its end-of-image marker. A file ending in FF D9 is
// taken as complete without the walk. Reads from the start; leaves the position undefined.
// Malformed segments are left to the decoder to judge: they count as Complete here.
JpegStructure examineJpegStructure(std::FILE* file);

}  // namespace quillmark
