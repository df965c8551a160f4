#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "crypto/long_integer.h"
#include "crypto/point.h"
#include "crypto/sha.h"

namespace quillmark {

// A public key or exchanged value that is not a point of the base point's subgroup.
class EInvalidKey : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// SHA-1 hasher fed byte by byte, for messages below 2^29 bytes.
class TECH {
public:
    using Digest = std::array<std::uint8_t, shaDigestSize>;

    TECH() { Init(); }
    void Init();
    void AddByte(std::uint8_t b);
    void AddString(std::string_view text);
    // Pads, writes the digest and copies it to destination.
    void Final(std::span<std::uint8_t, shaDigestSize> destination);
    // The digest as five words, first byte most significant.
    std::array<std::uint32_t, 5> DigestWords() const;
    bool hasDigest() const { return digestDone_ != 0; }

private:
    Digest digest_{};
    std::uint8_t digestDone_ = 0;
    std::array<std::uint32_t, 5> state_{};
    std::uint32_t bitCount_ = 0;
    std::array<std::uint8_t, shaBlockSize> buffer_{};
    std::size_t bufferCount_ = 0;
};

// The deterministic generator that expands a pass phrase into a private key.
class TPRNG {
public:
    TPRNG() { Reset(); }
    void Reset();
    // Seeds words 1..5 with the SHA-1 digest of the pass phrase; the counter keeps its value.
    void SetSecret(std::string_view passPhrase);
    // Advances the counter and returns the first digest word of the first six seed words.
    std::uint32_t Next();
    // 15 outputs, low 16 bits each, the first one least significant.
    TECCrypt ToInteger();

private:
    std::int32_t seedCount_ = 0;
    std::array<std::uint32_t, 17> seed_{};
};

struct EncodedSecret {
    TECCrypt exchanged;  // M = Pack(k G)
    TECCrypt session;    // S = PackX(k W)
};

struct SignaturePair {
    TECCrypt r;
    TECCrypt s;
};

// The private key of a pass phrase: the same pass phrase always gives the same key.
TECCrypt MakePrivateKey(std::string_view passPhrase);
// W = Pack(a G).
TECCrypt MakePublicKey(const TECCrypt& a);
// Throws EInvalidKey when W is not a point of the base point's subgroup.
EncodedSecret EncodeSecret(const TECCrypt& W, const TvlPoint& k);
// Throws EInvalidKey when M is not a point of the base point's subgroup.
TECCrypt DecodeSecret(const TECCrypt& a, const TvlPoint& M);
SignaturePair SignPair(const TECCrypt& a, const TvlPoint& k, const TvlPoint& f);
// Throws EInvalidKey when W is not a point of the base point's subgroup.
bool VerifyPair(const TECCrypt& W, const TvlPoint& f, const SignaturePair& signature);

// The point of a packed public key or exchanged value. Throws EInvalidKey for the point at
// infinity, an x without a curve point, or a point whose n-th multiple is not O.
TecPoint unpackSubgroupPoint(const TvlPoint& packed);

}  // namespace quillmark
