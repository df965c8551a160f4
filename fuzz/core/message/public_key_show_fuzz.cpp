// The public-key show on arbitrary comments, with a fixed pass phrase. The first byte chooses
// how the rest is used:
//   0 the comment text itself;
//   1 archive bytes behind the exchanged value of a real payload for the pass phrase (reaches
//     the archive under the right session key when the archive is stored unenciphered);
//   2 a compressed archive body enciphered here under that payload's session key (reaches the
//     expansion and the entry reading).
// Nothing may throw; a failure carries no message; a shown message holds no zero byte.
#include <cstdint>
#include <string>
#include <string_view>

#include "cipher/blowfish_stream.h"
#include "crypto/elliptic_curve.h"
#include "io/hex_text.h"
#include "io/memory_stream.h"
#include "message/public_key_pipeline.h"

namespace {

constexpr std::string_view kPassPhrase = "fuzz passwordFuzzf@z01/01/200000:00:00";

struct Session {
    std::string exchanged;
    std::string key;
};

const Session& session() {
    static const Session made = [] {
        const auto exchange =
            quillmark::newSessionKey(quillmark::deriveKeyPair(kPassPhrase).publicKey);
        return Session{exchange->exchangedValue, exchange->sessionKey};
    }();
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string comment;
    switch (data[0] % 3) {
    case 0: comment = std::string(rest); break;
    case 1:
        comment = quillmark::publicKeyPayload(session().exchanged, quillmark::encodeHex(rest));
        break;
    default: {
        quillmark::MemoryStream body(rest);
        quillmark::encryptStream(body, session().key);
        comment = quillmark::publicKeyPayload(
            session().exchanged, quillmark::encodeHex("&*" + std::string(body.view())));
    }
    }
    const auto result =
        quillmark::decodePublicKeyPayload(comment, quillmark::SecretText(std::string(kPassPhrase)));
    if (result.status != quillmark::ShowStatus::Shown && !result.message.empty()) __builtin_trap();
    if (result.message.find('\0') != std::string::npos) __builtin_trap();
    return 0;
}
