#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "crypto/curve_point.h"
#include "crypto/long_integer.h"
#include "crypto/sha.h"

namespace quillmark {

// Thrown for a public key or exchanged value that is not a point of the base point's subgroup.
class InvalidKeyError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// SHA-1 fed byte by byte, for messages below 2^29 bytes: the hash of the private-key generator.
class Sha1ByteHasher {
public:
    using Digest = std::array<std::uint8_t, shaDigestSize>;

    Sha1ByteHasher() { init(); }
    // Starts a new message.
    void init();
    void addByte(std::uint8_t b);
    void addString(std::string_view text);
    // Pads, writes the digest and copies it to destination.
    void finish(std::span<std::uint8_t, shaDigestSize> destination);
    // The digest as five words, first byte most significant.
    std::array<std::uint32_t, 5> digestWords() const;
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
class PrivateKeyGenerator {
public:
    PrivateKeyGenerator() { reset(); }
    // Sets the counter and every seed word to zero.
    void reset();
    // Seeds words 1..5 with the SHA-1 digest of the pass phrase; the counter keeps its value.
    void setSecret(std::string_view passPhrase);
    // Advances the counter and returns the first digest word of the first six seed words.
    std::uint32_t next();
    // 15 outputs, low 16 bits each, the first one least significant.
    LongInteger toInteger();

private:
    std::int32_t seedCount_ = 0;
    std::array<std::uint32_t, 17> seed_{};
};

struct EncodedSecret {
    LongInteger exchanged;  // M = pack(k G)
    LongInteger session;    // S = packX(k W)
};

struct SignaturePair {
    LongInteger r;
    LongInteger s;
};

// The scalars below are bounded by the signed-digit method: every function that multiplies a
// point by a scalar k throws LongIntegerOverflowError when 3k needs more than 19 digits.

// The private key of a pass phrase: the same pass phrase always gives the same key (15 digits at
// most).
LongInteger makePrivateKey(std::string_view passPhrase);
// The public key W = pack(a G) of the private key a.
LongInteger makePublicKey(const LongInteger& a);
// The exchanged value M = pack(k G) and session value S = packX(k W) for the public key W and a
// one-time secret k. Throws InvalidKeyError when W is not a point of the base point's subgroup.
EncodedSecret encodeSecret(const LongInteger& W, const LongInteger& k);
// The session value packX(a M) for the private key a. Throws InvalidKeyError when M is not a
// point of the base point's subgroup.
LongInteger decodeSecret(const LongInteger& a, const LongInteger& M);
// The signature of the message number f with the private key a and one-time secret k:
// r = (packX(k G) + f) mod n and s = k - (a r mod n), plus n when that would be negative.
// Returns (0, 0) when r = 0.
SignaturePair signPair(const LongInteger& a, const LongInteger& k, const LongInteger& f);
// Whether signature is a signature of f for the public key W. Throws InvalidKeyError when W is not
// a point of the base point's subgroup.
bool verifyPair(const LongInteger& W, const LongInteger& f, const SignaturePair& signature);

// The point of a packed public key or exchanged value. Throws InvalidKeyError for the point at
// infinity, a value over 256 bits, an x without a curve point, or a point whose n-th multiple is
// not O.
CurvePoint unpackSubgroupPoint(const LongInteger& packed);

}  // namespace quillmark
