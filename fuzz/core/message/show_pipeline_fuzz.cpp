// The show pipeline on arbitrary comment texts. The first byte chooses how the rest is used:
// bit 0 clear, as the comment text itself; set, as archive bytes turned into hexadecimal text,
// so that the archive, its decryption and its expansion are reached. Nothing may throw.
#include <cstdint>
#include <string>
#include <string_view>

#include "io/hex_text.h"
#include "archive/hk_streams.h"
#include "message/password_pipeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string comment = (data[0] & 1) ? quillmark::encodeHex(rest) : std::string(rest);
    quillmark::THKStreams archive;
    const auto result = quillmark::showComment(comment, "secret1", archive);
    if (result.status != quillmark::ShowStatus::Shown && !result.message.empty()) __builtin_trap();
    const auto info = quillmark::inspectComment(comment);
    if (info.commentSize != comment.size()) __builtin_trap();
    return 0;
}
