/*
 * Tests the numeric layer beneath the text key API: a SHA-1 byte hasher, private keys from pass
 * phrases, makePublicKey, session agreement through encodeSecret and decodeSecret, signPair and
 * verifyPair, and InvalidKeyError for bad points. Random keys and multipliers come from
 * ec_test::randomInteger with fixed seeds, so failures repeat. Private keys are 15 digits and
 * multipliers 17 digits.
 */
#include "crypto/primitives.h"

#include <gtest/gtest.h>

#include "ec_test_random.h"

namespace quillmark {
namespace {

using ec_test::randomInteger;

// Sets a small value and normalises it so it compares equal to computed results.
LongInteger small(std::int32_t s) {
    LongInteger v;
    v.setSmall(s);
    v.normalise();
    return v;
}

TEST(Sha1ByteHasher, MatchesPublishedSha1) {
    Sha1ByteHasher hasher;
    hasher.addString("abc");
    Sha1ByteHasher::Digest digest{};
    hasher.finish(digest);
    EXPECT_EQ(
        hasher.digestWords(),
        (std::array<std::uint32_t, 5>{0xA9993E36, 0x4706816A, 0xBA3E2571, 0x7850C26C, 0x9CD0D89D}));
    EXPECT_EQ(digest[0], 0xA9);
    Sha1ByteHasher longer;
    for (int i = 0; i < 1000; ++i) longer.addString("a");  // 1000 bytes: several blocks
    longer.finish(digest);
    EXPECT_EQ(longer.digestWords()[0], 0x291E9A6Cu);
}

// Expected keys and outputs computed with python3's hashlib from the generator's definition.
TEST(PrivateKeyGenerator, PrivateKeysFromPassPhrases) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "A8DFD25D983FF08521174FC91B7BE9627239B5B72B0F3FA0A7908C6046BD"},
        {"Quillmark test", "0CE61F896EA18A5435550054B3912EBCED46FB72B833180CDE644B77A935"},
        {"password", "C7389AA1CED4D8CB6AD45CDDE8D6F6F34F6A90AC6420700B55B418728580"},
        // The fifteenth output has zero low bits: the key has 14 digits, no leading zero group.
        {"phrase 70549", "8F0B75304AA39151122548D5179EFC806880F01AD4B6F72200287A64"},
    };
    for (const auto& [phrase, key] : cases) {
        EXPECT_EQ(integerToHex(makePrivateKey(phrase)), key) << phrase;
        // The second call checks that makePrivateKey keeps no state between phrases.
        EXPECT_EQ(integerToHex(makePrivateKey(phrase)), key) << phrase;
    }
    PrivateKeyGenerator generator;
    generator.setSecret("password");
    const std::uint32_t first = generator.next();
    // The low 16 bits of this first output match the last group of the "password" key above.
    EXPECT_EQ(first, 0x9539C170u);
    EXPECT_NE(generator.next(), first);
}

TEST(Primitives, SessionAgreementForRandomKeys) {
    std::mt19937 rng(21);
    for (int i = 0; i < 3; ++i) {
        const LongInteger a(randomInteger(rng, 15));
        const LongInteger k = randomInteger(rng, 17);
        const LongInteger W = makePublicKey(a);
        const EncodedSecret encoded = encodeSecret(W, k);
        // A packed point may use 256 bits, while the session value stays within 255.
        EXPECT_LE(encoded.exchanged.bitLength(), 256);
        EXPECT_LE(encoded.session.bitLength(), 255);
        EXPECT_TRUE(LongInteger::isEqual(decodeSecret(a, encoded.exchanged), encoded.session));
        const LongInteger other(randomInteger(rng, 15));
        // Decoding with a different private key must give a different session value.
        EXPECT_FALSE(LongInteger::isEqual(decodeSecret(other, encoded.exchanged), encoded.session));
    }
}

TEST(Primitives, SignAndVerify) {
    std::mt19937 rng(22);
    const LongInteger a(randomInteger(rng, 15));
    const LongInteger W = makePublicKey(a);
    const LongInteger otherW = makePublicKey(LongInteger(randomInteger(rng, 15)));
    const LongInteger f = randomInteger(rng, 12);
    for (int i = 0; i < 2; ++i) {
        const SignaturePair signature = signPair(a, randomInteger(rng, 17), f);
        // s stays within 273 bits.
        EXPECT_LE(signature.s.bitLength(), 273);
        EXPECT_TRUE(verifyPair(W, f, signature));
        LongInteger f1 = f;
        f1.add(small(1));
        // Changing f by one or using another signer's public key must both fail verification.
        EXPECT_FALSE(verifyPair(W, f1, signature));
        EXPECT_FALSE(verifyPair(otherW, f, signature));
    }
    // r = 0 is answered with (0, 0), which verifies only for f = 0.
    const SignaturePair zero{};
    EXPECT_FALSE(verifyPair(W, f, zero));
    EXPECT_TRUE(verifyPair(W, LongInteger{}, zero));
}

TEST(Primitives, SignPairGivesZeroPairWhenRIsZero) {
    // Choose f so that packX(k G) + f is a multiple of n.
    std::mt19937 rng(23);
    const LongInteger k = randomInteger(rng, 16);
    CurvePoint p;
    p.setBase(true);
    p.multiply(k);
    LongInteger x;
    p.packX(x);
    x.remainder(curveOrder());
    // With f = n − (x mod n), x + f is a multiple of n, which makes r zero.
    LongInteger f = curveOrder();
    f.subtract(x);
    const SignaturePair pair = signPair(LongInteger(randomInteger(rng, 15)), k, f);
    EXPECT_TRUE(pair.r.isZero());
    EXPECT_TRUE(pair.s.isZero());
}

TEST(Primitives, InvalidPointsAreRejected) {
    std::mt19937 rng(24);
    const LongInteger W = makePublicKey(LongInteger(randomInteger(rng, 15)));
    // An x with no curve point, and a curve point outside the subgroup.
    LongInteger noPoint, outside;
    // Scans x upward for the first x with no curve point and the first curve point, stopping once
    // both are set.
    for (std::int32_t x = 2;; ++x) {
        CurvePoint p;
        p.x.setSmall(x);
        if (!p.calcY(0)) {
            if (noPoint.isZero()) p.x.pack(noPoint);
        } else if (outside.isZero()) {
            p.pack(outside);
        }
        if (!noPoint.isZero() && !outside.isZero()) break;
    }
    if (noPoint.length() != 0) noPoint.shiftLeft(1);
    // Shifts W by 32 bits in two 16-bit steps, giving two extra digits beyond a valid packed
    // point.
    LongInteger tooLong = W;
    tooLong.shiftLeft(16);
    tooLong.shiftLeft(16);
    // The list covers zero, the value 1, an x without a point, a point the test uses as outside
    // the subgroup, and an over-long value.
    const std::pair<const char*, LongInteger> cases[] = {{"infinity", LongInteger{}},
                                                         {"order two", small(1)},
                                                         {"no curve point", noPoint},
                                                         {"outside the subgroup", outside},
                                                         {"too long", tooLong}};
    const LongInteger a(randomInteger(rng, 15));
    const LongInteger k = randomInteger(rng, 17);
    for (const auto& [name, value] : cases) {
        // Each of encodeSecret, decodeSecret and verifyPair must throw InvalidKeyError for every
        // bad value.
        EXPECT_THROW(encodeSecret(LongInteger(value), k), InvalidKeyError) << name;
        EXPECT_THROW(decodeSecret(a, value), InvalidKeyError) << name;
        EXPECT_THROW(verifyPair(LongInteger(value), small(5), SignaturePair{}), InvalidKeyError)
            << name;
    }
    // The valid public key unpacks without error, so the rejections above come from the values
    // themselves.
    EXPECT_NO_THROW(unpackSubgroupPoint(W));
}

}  // namespace
}  // namespace quillmark
