#pragma once

#include <string_view>

namespace quillmark {

// Byte layout: docs/formats.md, section 3.2.

class MemoryStream;

// Stream encryption under a text key: the key is the text's bytes, its length taken modulo 256
// (a text of 300 characters keys as its first 44). Blowfish with 16 rounds in ECB mode over the
// whole buffer, from its first byte whatever the position.
//
// encryptStream appends n filler bytes 0x01 and the count byte n, n = 8 - ((size + 1) mod 8)
// (1 to 8), then enciphers. decryptStream deciphers the whole blocks and cuts the trailer using
// its last byte; a count larger than the data throws std::length_error.
// Both leave an empty stream alone, and both leave the stream unchanged for a weak key (see
// hasWeakBlowfishKey), so such a key round-trips as plain bytes. A key whose length is a
// multiple of 256 (the empty text included) throws std::invalid_argument.
void encryptStream(MemoryStream& stream, std::string_view key);
void decryptStream(MemoryStream& stream, std::string_view key);

// True when keying with this text gives an S-box holding two equal entries, in which case the
// stream operations store and return the bytes unenciphered. Throws std::invalid_argument when
// the text's length is a multiple of 256.
bool hasWeakBlowfishKey(std::string_view keyText);

}  // namespace quillmark
