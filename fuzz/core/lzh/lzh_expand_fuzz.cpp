// lzhExpand on arbitrary bytes: it either expands or throws CorruptFileError. What expands is
// compressed again and must come back unchanged, which also puts the encoder's trie to work.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "io/corrupt_file_error.h"
#include "io/memory_stream.h"
#include "lzh/lzh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> packed(data, data + size);
    // Stored lengths of 128 KiB and more are folded down: big outputs only slow the search.
    if (packed.size() >= 4 && packed[3] < 0x80 && (packed[2] >= 0x02 || packed[3] != 0)) {
        packed[2] &= 0x01;
        packed[3] = 0;
    }

    quillmark::MemoryStream source(packed), expanded;
    try {
        quillmark::lzhExpand(source, expanded, quillmark::kLargestStoredLength);
    } catch (const quillmark::CorruptFileError&) {
        return 0;
    }
    if (expanded.size() > (16 << 10)) return 0;

    expanded.seek(0);
    quillmark::MemoryStream recompressed, again;
    quillmark::lzhCompress(expanded, recompressed);
    recompressed.seek(0);
    quillmark::lzhExpand(recompressed, again, quillmark::kLargestStoredLength);
    if (again.size() != expanded.size() ||
        !std::equal(again.data().begin(), again.data().end(), expanded.data().begin())) {
        std::abort();
    }
    return 0;
}
