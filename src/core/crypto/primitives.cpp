/*
 * A byte-wise SHA-1, a pass-phrase-driven private-key generator, and key exchange and signatures
 * over curve points. Public keys and exchanged values are compressed points, and
 * unpackSubgroupPoint checks each received one before use. encodeSecret sends packed kG and keeps
 * the x of kW, and decodeSecret gets the same x as aM when W = aG. signPair sets r = (x(kG) + f)
 * mod n and s = k - ar mod n, and verifyPair rebuilds kG as sG + rW and checks (r - x) mod n = f.
 */
#include "crypto/primitives.h"

#include "crypto/fast_point.h"
#include "crypto/gf_tables.h"

namespace quillmark {

namespace {

CurvePoint multipleOfBase(const LongInteger& k) {
    CurvePoint p;
    p.setBase(true);
    p.multiply(k);
    return p;
}

LongInteger packed(const CurvePoint& p) {
    LongInteger k;
    p.pack(k);
    return k;
}

LongInteger packedX(const CurvePoint& p) {
    LongInteger k;
    p.packX(k);
    return k;
}

}  // namespace

void Sha1ByteHasher::init() {
    // These are the standard SHA-1 initial values.
    state_ = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    bitCount_ = 0;
    bufferCount_ = 0;
    digestDone_ = 0;
}

void Sha1ByteHasher::addByte(std::uint8_t b) {
    bitCount_ += 8;
    buffer_[bufferCount_++] = b;
    // A full block is compressed at once, so the buffer never holds a whole block between calls.
    if (bufferCount_ == buffer_.size()) {
        shaCompress(state_, buffer_, ShaVariant::Sha1);
        bufferCount_ = 0;
    }
}

void Sha1ByteHasher::addString(std::string_view text) {
    for (const char c : text) addByte(static_cast<std::uint8_t>(c));
}

void Sha1ByteHasher::finish(std::span<std::uint8_t, shaDigestSize> destination) {
    // The length is taken before padding because addByte counts the padding bytes too.
    const std::uint32_t bits = bitCount_;
    const std::array<std::uint8_t, 8> lengthBytes = {0,
                                                     0,
                                                     0,
                                                     0,
                                                     static_cast<std::uint8_t>(bits >> 24),
                                                     static_cast<std::uint8_t>(bits >> 16),
                                                     static_cast<std::uint8_t>(bits >> 8),
                                                     static_cast<std::uint8_t>(bits)};
    // The padding is 80 hex, then zeros up to byte 56 of the block, then the 64-bit big-endian
    // length with its top four bytes written as zero; the last length byte completes the block and
    // compresses it.
    addByte(0x80);
    while (bufferCount_ != 56) addByte(0);
    for (const std::uint8_t b : lengthBytes) addByte(b);
    for (std::size_t i = 0; i < state_.size(); ++i) {
        for (std::size_t j = 0; j < 4; ++j)
            digest_[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * j));
    }
    digestDone_ = 1;
    std::copy(digest_.begin(), digest_.end(), destination.begin());
}

std::array<std::uint32_t, 5> Sha1ByteHasher::digestWords() const {
    std::array<std::uint32_t, 5> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The words are rebuilt from the digest in the same big-endian order.
        for (std::size_t j = 0; j < 4; ++j) words[i] = (words[i] << 8) | digest_[4 * i + j];
    }
    return words;
}

void PrivateKeyGenerator::reset() {
    seedCount_ = 0;
    seed_.fill(0);
}

void PrivateKeyGenerator::setSecret(std::string_view passPhrase) {
    Sha1ByteHasher hasher;
    hasher.addString(passPhrase);
    Sha1ByteHasher::Digest digest{};
    hasher.finish(digest);
    const auto words = hasher.digestWords();
    // Words 1..5 hold the digest, and word 0 serves as the counter for next.
    std::copy(words.begin(), words.end(), seed_.begin() + 1);
    seedCount_ = 6;
}

std::uint32_t PrivateKeyGenerator::next() {
    // The counter is bumped first, so each call hashes a different 24-byte seed.
    ++seed_[0];
    Sha1ByteHasher hasher;
    for (std::size_t i = 0; i < 6; ++i) {
        // Each word is fed least significant byte first.
        for (int shift = 0; shift < 32; shift += 8)
            hasher.addByte(static_cast<std::uint8_t>(seed_[i] >> shift));
    }
    Sha1ByteHasher::Digest digest{};
    hasher.finish(digest);
    return hasher.digestWords()[0];
}

LongInteger PrivateKeyGenerator::toInteger() {
    // Fifteen 16-bit digits keep the key below 2^240, and normalise drops leading zero digits.
    constexpr int digits = 15;
    LongInteger result;
    for (int i = 1; i <= digits; ++i)
        result.setDigit(i, static_cast<std::int32_t>(next() & 0xFFFF));
    result.setLength(digits);
    result.normalise();
    return result;
}

LongInteger makePrivateKey(std::string_view passPhrase) {
    PrivateKeyGenerator generator;
    generator.setSecret(passPhrase);
    return generator.toInteger();
}

CurvePoint unpackSubgroupPoint(const LongInteger& packedPoint) {
    // Zero is O, which is rejected.
    if (packedPoint.isZero()) throw InvalidKeyError("the key is the point at infinity");
    // A compressed point has 255 bits of x plus the selector bit.
    if (packedPoint.bitLength() > 256)
        throw InvalidKeyError("the key is too long for a curve point");
    LongInteger shifted;
    shifted.assign(packedPoint);
    shifted.shiftRight(1);
    CurvePoint p;
    p.x.unpack(shifted);
    if (!p.calcY(packedPoint.testBit(0)))
        throw InvalidKeyError("the key is not a point of the curve");
    // (0, sqrt b) has order 2.
    if (p.x.isZero() ||
        !ecfast::hasOrderN(ecfast::Affine{ecfast::toFe(p.x), ecfast::toFe(p.y), false})) {
        throw InvalidKeyError("the key is not a point of the base point's subgroup");
    }
    return p;
}

LongInteger makePublicKey(const LongInteger& a) { return packed(multipleOfBase(a)); }

EncodedSecret encodeSecret(const LongInteger& W, const LongInteger& k) {
    EncodedSecret result;
    // The recipient's key is checked before anything is computed.
    CurvePoint recipient = unpackSubgroupPoint(W);
    result.exchanged = packed(multipleOfBase(k));
    // W has order n, so k W = (k mod n) W.
    LongInteger reduced;
    reduced.assign(k);
    reduced.remainder(curveOrder());
    recipient.multiply(reduced);
    result.session = packedX(recipient);
    return result;
}

LongInteger decodeSecret(const LongInteger& a, const LongInteger& M) {
    CurvePoint p = unpackSubgroupPoint(M);
    p.multiply(a);
    return packedX(p);
}

SignaturePair signPair(const LongInteger& a, const LongInteger& k, const LongInteger& f) {
    const LongInteger& n = curveOrder();
    SignaturePair result;
    result.r = packedX(multipleOfBase(k));
    result.r.add(f);
    result.r.remainder(n);
    // When r is zero, both parts of the returned pair are zero.
    if (result.r.isZero()) return SignaturePair{};
    LongInteger t;
    t.mulMod(a, result.r, n);
    result.s.assign(k);
    // Adding n before subtracting keeps s non-negative when ar mod n exceeds k.
    if (LongInteger::greater(t, result.s)) result.s.add(n);
    result.s.subtract(t);
    return result;
}

bool verifyPair(const LongInteger& W, const LongInteger& f, const SignaturePair& signature) {
    const LongInteger& n = curveOrder();
    // For a signature made with the matching key, sG + rW = (k - ar)G + raG = kG.
    CurvePoint p1 = multipleOfBase(signature.s);
    CurvePoint p2 = unpackSubgroupPoint(W);
    p2.multiply(signature.r);
    p1.add(p2);
    LongInteger i = packedX(p1);
    // This is reduced the same way as the x term of r in signPair before the comparison.
    i.remainder(n);
    LongInteger t;
    t.assign(signature.r);
    // This gives (r - i) mod n, with n added first when i is the larger.
    if (LongInteger::greater(i, t)) t.add(n);
    t.subtract(i);
    return LongInteger::isEqual(t, f);
}

}  // namespace quillmark
