#pragma once

#include <cstdint>

#include "io/stream.h"

namespace quillmark {

// Byte layout: docs/formats.md, section 3.1.

// The largest length the 4-byte header can store. As an expandedLimit it bounds nothing beyond
// what the data itself can stand for: for tools and tests, not for input from outside.
inline constexpr std::int64_t kLargestStoredLength = 0x7FFFFFFF;

// LZH (-lh5- bit stream) behind a 4-byte little-endian length.
// Compresses source from its position to its end, writing at dest's position.
void lzhCompress(Stream& source, Stream& dest);
// Expands a stream made by lzhCompress from source's position, writing at dest's position.
// Throws CorruptFileError("Compressed file is corrupt") on an invalid stream: a bad code table,
// fewer than 4 bytes, a stored length beyond what the data can stand for, or data that ends
// before the stored length is produced. A stored length above expandedLimit (what the caller can
// use) throws the same before anything is decoded, so dest never grows past expandedLimit bytes
// whatever the data.
void lzhExpand(Stream& source, Stream& dest, std::int64_t expandedLimit);

}  // namespace quillmark
