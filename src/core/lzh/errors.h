#pragma once

namespace quillmark::lzh {

// Throws CorruptFileError("Compressed file is corrupt").
[[noreturn]] void throwCorruptCompressedData();

}  // namespace quillmark::lzh
