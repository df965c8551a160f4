/*
 * Gives the decoder a single place to raise the corrupt-data error.
 */
#include "lzh/errors.h"

#include "io/corrupt_file_error.h"

namespace quillmark::lzh {

void throwCorruptCompressedData() { throw CorruptFileError("Compressed file is corrupt"); }

}  // namespace quillmark::lzh
