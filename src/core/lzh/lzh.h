#pragma once

#include "io/stream.h"

namespace quillmark {

// LZH (-lh5- bit stream) behind a 4-byte little-endian length.
// Compresses source from its position to its end, writing at dest's position.
void LHACompress(Stream& source, Stream& dest);
// Expands a stream made by LHACompress; throws ECorruptFile("Compressed file is corrupt") on an
// invalid stream: a bad code table, fewer than 4 bytes, a stored length beyond what the data can
// stand for, or data that ends before the stored length is produced.
void LHAExpand(Stream& source, Stream& dest);

}  // namespace quillmark
