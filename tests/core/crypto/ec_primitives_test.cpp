/*
 * Tests the primitives built on the curve. TECH is checked against fixed SHA-1 digests.
 * MakePrivateKey and TPRNG are checked against fixed outputs for given pass phrases. EncodeSecret
 * and DecodeSecret are checked for key agreement, and SignPair with VerifyPair for signatures,
 * including the zero pair that follows r = 0. Invalid public values (infinity, the order-two
 * point, an x with no point, another point found by search, and an overlong value) must raise
 * EInvalidKey.
 */
#include "crypto/primitives.h"

#include <gtest/gtest.h>

#include "ec_test_random.h"

namespace quillmark {
namespace {

using ec_test::randomInteger;

TvlPoint small(std::int32_t s) {
    TvlPoint v;
    v.SetSmall(s);
    v.Normalise();
    return v;
}

TEST(TECH, MatchesPublishedSha1) {
    TECH hasher;
    hasher.AddString("abc");
    TECH::Digest digest{};
    hasher.Final(digest);
    // DigestWords gives five 32-bit words, and the byte digest starts with the top byte of the
    // first word.
    EXPECT_EQ(hasher.DigestWords(), (std::array<std::uint32_t, 5>{0xA9993E36, 0x4706816A, 0xBA3E2571, 0x7850C26C, 0x9CD0D89D}));
    EXPECT_EQ(digest[0], 0xA9);
    TECH longer;
    // SHA-1 works on 64-byte blocks, so 1000 bytes spans many blocks.
    for (int i = 0; i < 1000; ++i) longer.AddString("a");  // 1000 bytes: several blocks
    longer.Final(digest);
    EXPECT_EQ(longer.DigestWords()[0], 0x291E9A6Cu);
}

// Expected keys and outputs computed with python3's hashlib from the generator's definition.
TEST(TPRNG, PrivateKeysFromPassPhrases) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "A8DFD25D983FF08521174FC91B7BE9627239B5B72B0F3FA0A7908C6046BD"},
        {"Quillmark test", "0CE61F896EA18A5435550054B3912EBCED46FB72B833180CDE644B77A935"},
        {"password", "C7389AA1CED4D8CB6AD45CDDE8D6F6F34F6A90AC6420700B55B418728580"},
        // The fifteenth output has zero low bits: the key has 14 digits, no leading zero group.
        {"phrase 70549", "8F0B75304AA39151122548D5179EFC806880F01AD4B6F72200287A64"},
    };
    for (const auto& [phrase, key] : cases) {
        EXPECT_EQ(IntegerToHex(MakePrivateKey(phrase)), key) << phrase;
        // Repeating each phrase checks that MakePrivateKey gives the same key each time.
        EXPECT_EQ(IntegerToHex(MakePrivateKey(phrase)), key) << phrase;
    }
    TPRNG generator;
    // After SetSecret, Next gives a fixed first word, and the second call moves the state on.
    generator.SetSecret("password");
    const std::uint32_t first = generator.Next();
    EXPECT_EQ(first, 0x9539C170u);
    EXPECT_NE(generator.Next(), first);
}

TEST(Primitives, SessionAgreementForRandomKeys) {
    std::mt19937 rng(21);
    for (int i = 0; i < 3; ++i) {
        // a is the private key and W = aG its public key. EncodeSecret gives the exchanged value
        // (a packed point, at most 256 bits) and the session value (at most 255 bits); only a
        // recovers the session value.
        const TECCrypt a(randomInteger(rng, 15));
        const TvlPoint k = randomInteger(rng, 17);
        const TECCrypt W = MakePublicKey(a);
        const EncodedSecret encoded = EncodeSecret(W, k);
        EXPECT_LE(encoded.exchanged.NumBits(), 256);
        EXPECT_LE(encoded.session.NumBits(), 255);
        EXPECT_TRUE(TvlPoint::IsEqual(DecodeSecret(a, encoded.exchanged), encoded.session));
        const TECCrypt other(randomInteger(rng, 15));
        EXPECT_FALSE(TvlPoint::IsEqual(DecodeSecret(other, encoded.exchanged), encoded.session));
    }
}

TEST(Primitives, SignAndVerify) {
    std::mt19937 rng(22);
    const TECCrypt a(randomInteger(rng, 15));
    const TECCrypt W = MakePublicKey(a);
    const TECCrypt otherW = MakePublicKey(TECCrypt(randomInteger(rng, 15)));
    const TvlPoint f = randomInteger(rng, 12);
    for (int i = 0; i < 2; ++i) {
        // Each round signs with a fresh 17-digit nonce. Verification must fail for f + 1 and under
        // another public key.
        const SignaturePair signature = SignPair(a, randomInteger(rng, 17), f);
        EXPECT_LE(signature.s.NumBits(), 273);
        EXPECT_TRUE(VerifyPair(W, f, signature));
        TvlPoint f1 = f;
        f1.Add(small(1));
        EXPECT_FALSE(VerifyPair(W, f1, signature));
        EXPECT_FALSE(VerifyPair(otherW, f, signature));
    }
    // r = 0 is answered with (0, 0), which verifies only for f = 0.
    const SignaturePair zero{};
    EXPECT_FALSE(VerifyPair(W, f, zero));
    EXPECT_TRUE(VerifyPair(W, TvlPoint{}, zero));
}

TEST(Primitives, SignPairGivesZeroPairWhenRIsZero) {
    // Choose f so that PackX(k G) + f is a multiple of n.
    std::mt19937 rng(23);
    // x is the packed x of kG reduced mod n, and f = n - x, so x + f is a multiple of n and r
    // comes out as zero.
    const TvlPoint k = randomInteger(rng, 16);
    TecPoint p;
    p.SetBase(true);
    p.Multiply(k);
    TvlPoint x;
    p.PackX(x);
    x.Remainder(curveOrder());
    TvlPoint f = curveOrder();
    f.Subtract(x);
    const SignaturePair pair = SignPair(TECCrypt(randomInteger(rng, 15)), k, f);
    EXPECT_TRUE(pair.r.IsZero());
    EXPECT_TRUE(pair.s.IsZero());
}

TEST(Primitives, InvalidPointsAreRejected) {
    std::mt19937 rng(24);
    const TECCrypt W = MakePublicKey(TECCrypt(randomInteger(rng, 15)));
    // An x with no curve point, and a curve point outside the subgroup.
    TvlPoint noPoint, outside;
    // Scans x from 2 and keeps the first x that has no curve point and the first packed point that
    // exists.
    for (std::int32_t x = 2;; ++x) {
        TecPoint p;
        p.x.SetSmall(x);
        if (!p.CalcY(0)) {
            if (noPoint.IsZero()) p.x.Pack(noPoint);
        } else if (outside.IsZero()) {
            p.Pack(outside);
        }
        if (!noPoint.IsZero() && !outside.IsZero()) break;
    }
    if (noPoint.length() != 0) noPoint.ShortLshift(1);
    TvlPoint tooLong = W;
    // Two 16-bit shifts make the public key two digits longer than a packed point.
    tooLong.ShortLshift(16);
    tooLong.ShortLshift(16);
    const std::pair<const char*, TvlPoint> cases[] = {
        {"infinity", TvlPoint{}}, {"order two", small(1)}, {"no curve point", noPoint},
        {"outside the subgroup", outside}, {"too long", tooLong}};
    const TECCrypt a(randomInteger(rng, 15));
    const TvlPoint k = randomInteger(rng, 17);
    for (const auto& [name, value] : cases) {
        // Each invalid value must be refused with EInvalidKey by encode, decode and verify alike.
        EXPECT_THROW(EncodeSecret(TECCrypt(value), k), EInvalidKey) << name;
        EXPECT_THROW(DecodeSecret(a, value), EInvalidKey) << name;
        EXPECT_THROW(VerifyPair(TECCrypt(value), small(5), SignaturePair{}), EInvalidKey) << name;
    }
    // The real public key passes the same subgroup unpacking.
    EXPECT_NO_THROW(unpackSubgroupPoint(W));
}

}  // namespace
}  // namespace quillmark
