#include "crypto/primitives.h"

#include "crypto/fast_point.h"
#include "crypto/gf_tables.h"

namespace quillmark {

namespace {

TecPoint multipleOfBase(const TvlPoint& k) {
    TecPoint p;
    p.SetBase(true);
    p.Multiply(k);
    return p;
}

TECCrypt packed(const TecPoint& p) {
    TECCrypt k;
    p.Pack(k);
    return k;
}

TECCrypt packedX(const TecPoint& p) {
    TECCrypt k;
    p.PackX(k);
    return k;
}

}  // namespace

void TECH::Init() {
    state_ = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    bitCount_ = 0;
    bufferCount_ = 0;
    digestDone_ = 0;
}

void TECH::AddByte(std::uint8_t b) {
    bitCount_ += 8;
    buffer_[bufferCount_++] = b;
    if (bufferCount_ == buffer_.size()) {
        shaCompress(state_, buffer_, THashType::htSHA1);
        bufferCount_ = 0;
    }
}

void TECH::AddString(std::string_view text) {
    for (const char c : text) AddByte(static_cast<std::uint8_t>(c));
}

void TECH::Final(std::span<std::uint8_t, shaDigestSize> destination) {
    const std::uint32_t bits = bitCount_;
    const std::array<std::uint8_t, 8> lengthBytes = {
        0, 0, 0, 0, static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
        static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
    AddByte(0x80);
    while (bufferCount_ != 56) AddByte(0);
    for (const std::uint8_t b : lengthBytes) AddByte(b);
    for (std::size_t i = 0; i < state_.size(); ++i) {
        for (std::size_t j = 0; j < 4; ++j) digest_[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * j));
    }
    digestDone_ = 1;
    std::copy(digest_.begin(), digest_.end(), destination.begin());
}

std::array<std::uint32_t, 5> TECH::DigestWords() const {
    std::array<std::uint32_t, 5> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t j = 0; j < 4; ++j) words[i] = (words[i] << 8) | digest_[4 * i + j];
    }
    return words;
}

void TPRNG::Reset() {
    seedCount_ = 0;
    seed_.fill(0);
}

void TPRNG::SetSecret(std::string_view passPhrase) {
    TECH hasher;
    hasher.AddString(passPhrase);
    TECH::Digest digest{};
    hasher.Final(digest);
    const auto words = hasher.DigestWords();
    std::copy(words.begin(), words.end(), seed_.begin() + 1);
    seedCount_ = 6;
}

std::uint32_t TPRNG::Next() {
    ++seed_[0];
    TECH hasher;
    for (std::size_t i = 0; i < 6; ++i) {
        for (int shift = 0; shift < 32; shift += 8) hasher.AddByte(static_cast<std::uint8_t>(seed_[i] >> shift));
    }
    TECH::Digest digest{};
    hasher.Final(digest);
    return hasher.DigestWords()[0];
}

TECCrypt TPRNG::ToInteger() {
    constexpr int digits = 15;
    TECCrypt result;
    for (int i = 1; i <= digits; ++i) result.setDigit(i, static_cast<std::int32_t>(Next() & 0xFFFF));
    result.setLength(digits);
    result.Normalise();
    return result;
}

TECCrypt MakePrivateKey(std::string_view passPhrase) {
    TPRNG generator;
    generator.SetSecret(passPhrase);
    return generator.ToInteger();
}

TecPoint unpackSubgroupPoint(const TvlPoint& packedPoint) {
    if (packedPoint.IsZero()) throw EInvalidKey("the key is the point at infinity");
    if (packedPoint.NumBits() > 256) throw EInvalidKey("the key is too long for a curve point");
    TvlPoint shifted;
    shifted.Assign(packedPoint);
    shifted.ShortRshift(1);
    TecPoint p;
    p.x.Unpack(shifted);
    if (!p.CalcY(packedPoint.TakeBit(0))) throw EInvalidKey("the key is not a point of the curve");
    // (0, sqrt b) has order 2.
    if (p.x.IsZero() || !ecfast::hasOrderN(ecfast::Affine{ecfast::toFe(p.x), ecfast::toFe(p.y), false})) {
        throw EInvalidKey("the key is not a point of the base point's subgroup");
    }
    return p;
}

TECCrypt MakePublicKey(const TECCrypt& a) { return packed(multipleOfBase(a)); }

EncodedSecret EncodeSecret(const TECCrypt& W, const TvlPoint& k) {
    EncodedSecret result;
    TecPoint recipient = unpackSubgroupPoint(W);
    result.exchanged = packed(multipleOfBase(k));
    // W has order n, so k W = (k mod n) W.
    TvlPoint reduced;
    reduced.Assign(k);
    reduced.Remainder(curveOrder());
    recipient.Multiply(reduced);
    result.session = packedX(recipient);
    return result;
}

TECCrypt DecodeSecret(const TECCrypt& a, const TvlPoint& M) {
    TecPoint p = unpackSubgroupPoint(M);
    p.Multiply(a);
    return packedX(p);
}

SignaturePair SignPair(const TECCrypt& a, const TvlPoint& k, const TvlPoint& f) {
    const TvlPoint& n = curveOrder();
    SignaturePair result;
    result.r = packedX(multipleOfBase(k));
    result.r.Add(f);
    result.r.Remainder(n);
    if (result.r.IsZero()) return SignaturePair{};
    TvlPoint t;
    t.MulMod(a, result.r, n);
    result.s.Assign(k);
    if (TvlPoint::Greater(t, result.s)) result.s.Add(n);
    result.s.Subtract(t);
    return result;
}

bool VerifyPair(const TECCrypt& W, const TvlPoint& f, const SignaturePair& signature) {
    const TvlPoint& n = curveOrder();
    TecPoint p1 = multipleOfBase(signature.s);
    TecPoint p2 = unpackSubgroupPoint(W);
    p2.Multiply(signature.r);
    p1.Add(p2);
    TvlPoint i = packedX(p1);
    i.Remainder(n);
    TvlPoint t;
    t.Assign(signature.r);
    if (TvlPoint::Greater(i, t)) t.Add(n);
    t.Subtract(i);
    return TvlPoint::IsEqual(t, f);
}

}  // namespace quillmark
