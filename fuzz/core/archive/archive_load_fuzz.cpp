// StreamArchive::load on arbitrary bytes, no key: it either loads or raises CorruptFileError;
// anything else escapes and is reported. A loaded archive must save and load back to the same body.
#include <cstddef>
#include <cstdint>
#include <span>

#include "archive/stream_archive.h"
#include "archive_round_trip.h"
#include "io/corrupt_file_error.h"
#include "io/memory_stream.h"

using namespace quillmark;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StreamArchive archive;
    MemoryStream source(std::span(data, size));
    ArchiveFormat format;
    try {
        format = archive.load(source, "");
    } catch (const CorruptFileError&) {
        return 0;
    }

    checkArchiveRoundTrip(archive, format, "");
    return 0;
}
