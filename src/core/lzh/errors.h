#pragma once

namespace quillmark::lzh {

// Throws ECorruptFile("Compressed file is corrupt").
[[noreturn]] void throwCorruptCompressedData();

}  // namespace quillmark::lzh
