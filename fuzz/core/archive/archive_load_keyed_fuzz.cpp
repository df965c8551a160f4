// StreamArchive::load with a key. The first input byte picks what the rest is:
//   even: a serialised archive, loaded as it is (mostly deciphered noise);
//   odd:  a compression flag byte and a plain (or compressed) body, which the harness
//         enciphers under the key first, so expansion and parsing see the fuzzer's bytes.
// Loading either succeeds or raises CorruptFileError; a loaded archive must round-trip.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "archive/stream_archive.h"
#include "archive_round_trip.h"
#include "cipher/blowfish_stream.h"
#include "io/corrupt_file_error.h"
#include "io/memory_stream.h"

using namespace quillmark;

namespace {
constexpr const char* kKey = "fuzz key";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const auto input = std::span(data, size).subspan(1);
    MemoryStream source;
    if (data[0] % 2 == 0 || input.empty()) {
        source.write(input);
    } else {
        MemoryStream body(input.subspan(1));
        encryptStream(body, kKey);
        const std::array<std::uint8_t, 2> flags = {input[0], 0x2A};
        source.write(flags);
        source.write(body.data());
    }

    StreamArchive archive;
    ArchiveFormat format;
    try {
        format = archive.load(source, kKey);
    } catch (const CorruptFileError&) {
        return 0;
    }

    checkArchiveRoundTrip(archive, format, kKey);
    return 0;
}
