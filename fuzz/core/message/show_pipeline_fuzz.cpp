// The show pipeline on arbitrary comment texts. The first byte chooses how the rest is used:
//   bit 0 clear: as the comment text itself;
//   bit 0 set, bit 1 clear: as archive bytes turned into hexadecimal text, so that the archive,
//     its decryption and its expansion are reached;
//   bits 0 and 1 set: as a compression flag byte and a body that the harness enciphers under the
//     password first, so that expansion and parsing see the fuzzer's bytes after a right key.
// Nothing may throw, show and info must agree, and expansion stays bounded (a bomb that stands for
// a gigabyte is in the corpus).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cipher/blowfish_stream.h"
#include "io/hex_text.h"
#include "io/memory_stream.h"
#include "show_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmark;
    if (size == 0) return 0;
    const auto rest = std::span(data, size).subspan(1);
    std::string comment;
    if ((data[0] & 1) == 0) {
        comment.assign(reinterpret_cast<const char*>(rest.data()), rest.size());
    } else if ((data[0] & 2) == 0 || rest.empty()) {
        comment = encodeHex(rest);
    } else {
        MemoryStream body(rest.subspan(1));
        encryptStream(body, fuzz::kPassword);
        const std::array<std::uint8_t, 2> flags = {rest[0], 0x2A};
        comment = encodeHex(flags) + encodeHex(body.data());
    }
    fuzz::checkShowAndInfoAgree(comment);
    return 0;
}
