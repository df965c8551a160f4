/*
 * Tests the text-level elliptic curve API: key pairs derived from pass phrases, session values
 * agreed from either side, fresh session keys, signing and verifying digests, and rejection of
 * unusable keys. Fixed-answer constants pin key derivation and the curve arithmetic. Round trips
 * check that newSessionKey, recoverSessionKey, signDigest and verifySignature agree with each
 * other in both Hex and Base64 text. Malformed input is expected to come back as std::nullopt or
 * false rather than as an exception.
 */
#include "crypto/elliptic_curve.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "crypto/base64.h"
#include "crypto/primitives.h"

namespace quillmark {
namespace {

// Key pairs of fixed pass phrases. The private keys were computed independently with python3's
// hashlib; the public keys and the session value pin the curve arithmetic.
constexpr std::string_view emptyPublic =
    "6C67D87505E5B337220EFA3D3BABE22696512C48A641E1B9FF7215D922CFD664";
// Secret keys here are 15 groups of four hex digits, and public keys are 16 groups.
constexpr std::string_view emptySecret =
    "A8DFD25D983FF08521174FC91B7BE9627239B5B72B0F3FA0A7908C6046BD";
constexpr std::string_view passwordPublic =
    "ABC0C69A9FAFD0B86B952A927A58A9E33BE9DA47F07D7F09E6DAB6176A9E85D1";
constexpr std::string_view passwordSecret =
    "C73E093204738B19B58D41B1825B1B26E45ECD548C4733388C5028D4C170";
// The value recoverSessionKey must give for either pairing of the two keys above: one side's
// public key with the other side's secret.
constexpr std::string_view sharedSession =
    "0A6A43AF220608812C2BB9A99B30C557D280AD35E27672C45F5B7CE78CD4021C";

using Digest = std::array<std::uint8_t, signedDigestSize>;

// Byte i is 37*i+11 truncated to 8 bits, for example d[0]=11, d[1]=48 and d[7]=270-256=14, so the
// digest is the same on every call and a flipped bit gives a distinct digest.
Digest sampleDigest() {
    Digest d{};
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = static_cast<std::uint8_t>(37 * i + 11);
    return d;
}

// Accepts only 0-9 and A-F, so lowercase hex fails; an empty text passes because all_of holds on
// an empty range.
bool isUpperHex(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// The Hex constants are compared against the default format, and the second pass of the loop
// checks that a repeated derivation gives the same pair.
TEST(EllipticCurve, KeyPairsOfFixedPassPhrases) {
    const CurveKeyPair empty = deriveKeyPair("");
    EXPECT_EQ(empty.publicKey, emptyPublic);
    EXPECT_EQ(empty.secretKey, emptySecret);
    for (int i = 0; i < 2; ++i) {
        const CurveKeyPair password = deriveKeyPair("password");
        EXPECT_EQ(password.publicKey, passwordPublic);
        EXPECT_EQ(password.secretKey, passwordSecret);
    }
}

TEST(EllipticCurve, SessionAgreementFromBothSides) {
    // Each side combines its own secret with the other side's public key, and both must reach the
    // same value.
    EXPECT_EQ(recoverSessionKey(emptyPublic, passwordSecret), sharedSession);
    EXPECT_EQ(recoverSessionKey(passwordPublic, emptySecret), sharedSession);
    // Leading zero groups change nothing.
    EXPECT_EQ(recoverSessionKey(std::string("00000000") + std::string(passwordPublic),
                                std::string("0000") + std::string(emptySecret)),
              sharedSession);
}

// newSessionKey must draw a new secret on each call, so two exchanges with the same receiver
// differ in both fields while each still decodes correctly.
TEST(EllipticCurve, NewSessionKeyDrawsANewSecretEachTime) {
    for (const KeyTextFormat format : {KeyTextFormat::Hex, KeyTextFormat::Base64}) {
        const CurveKeyPair receiver = deriveKeyPair("receiver", format);
        const std::optional<SessionKeyExchange> first = newSessionKey(receiver.publicKey, format);
        const std::optional<SessionKeyExchange> second = newSessionKey(receiver.publicKey, format);
        // ASSERT rather than EXPECT, because both optionals are dereferenced below.
        ASSERT_TRUE(first && second);
        EXPECT_NE(second->exchangedValue, first->exchangedValue);
        EXPECT_NE(second->sessionKey, first->sessionKey);
        if (format == KeyTextFormat::Hex) {
            for (const std::string& text :
                 {first->exchangedValue, first->sessionKey, receiver.publicKey}) {
                // 16 words of 4 digits, fewer when the leading words are zero (about once
                // in 65 536 values), never with a zero word in front.
                EXPECT_TRUE(text.size() <= 64u && text.size() % 4 == 0) << text;
                // Leading zero words are stripped from hex output, so a text never starts with
                // "0000".
                EXPECT_NE(text.substr(0, 4), "0000") << text;
                EXPECT_TRUE(isUpperHex(text)) << text;
            }
        }
        // The receiver needs only the exchanged value and its own secret to reach the sender's
        // session key.
        for (const SessionKeyExchange& exchange : {*first, *second}) {
            EXPECT_EQ(recoverSessionKey(exchange.exchangedValue, receiver.secretKey, format),
                      exchange.sessionKey);
        }
    }
}

TEST(EllipticCurve, Base64Texts) {
    const CurveKeyPair hex = deriveKeyPair("password");
    const CurveKeyPair base64 = deriveKeyPair("password", KeyTextFormat::Base64);
    // A 32-byte public key takes 11 Base64 groups of 4 characters (ceil(32/3)=11), giving 44
    // characters.
    EXPECT_EQ(base64.publicKey.size(), 44u);
    // 32 bytes leave a final group of two bytes, and like the two-byte case "6162" below, that
    // group ends in '+'.
    EXPECT_EQ(base64.publicKey.back(), '+');
    EXPECT_EQ(base64.publicKey, hexToBase64(hex.publicKey));
    // A 30-byte secret key fills exactly 10 three-byte groups, giving 40 characters.
    EXPECT_EQ(base64.secretKey.size(), 40u);
    EXPECT_EQ(hexToBase64("616263"), "MK7X");
    EXPECT_EQ(hexToBase64("6162"), "MK6+");
    EXPECT_EQ(hexToBase64("61"), "ME");
    EXPECT_EQ(base64ToHex("MK7X"), "616263");
    // A two-byte group reads back with a trailing zero byte, while a one-byte tail of two
    // characters reads back exactly.
    EXPECT_EQ(base64ToHex("MK6+"), "616200");
    EXPECT_EQ(base64ToHex("ME"), "61");
    // The Base64 key reads back as the same integer: the same session value from both sides.
    EXPECT_EQ(recoverSessionKey(hexToBase64(std::string(emptyPublic)),
                                hexToBase64(std::string(passwordSecret)), KeyTextFormat::Base64),
              hexToBase64(std::string(sharedSession)));
}

// Signatures are "r:s" texts; a flipped digest bit and a text without r must both fail
// verification.
TEST(EllipticCurve, SignAndVerify) {
    for (const KeyTextFormat format : {KeyTextFormat::Hex, KeyTextFormat::Base64}) {
        const CurveKeyPair signer = deriveKeyPair("signer", format);
        Digest digest = sampleDigest();
        const std::optional<std::string> signature = signDigest(digest, signer.secretKey, format);
        ASSERT_TRUE(signature.has_value());
        ASSERT_NE(signature->find(':'), std::string::npos);
        EXPECT_TRUE(verifySignature(digest, *signature, signer.publicKey, format));
        // Flips one bit of byte 7 so the digest differs from the one that was signed.
        digest[7] ^= 1;
        EXPECT_FALSE(verifySignature(digest, *signature, signer.publicKey, format));
        // Without ":" the text is s alone and r is 0.
        const std::string sAlone = signature->substr(signature->find(':') + 1);
        // Uses the unmodified digest, so the failure comes from r being 0 and not from the flipped
        // bit.
        EXPECT_FALSE(verifySignature(sampleDigest(), sAlone, signer.publicKey, format));
    }
}

TEST(EllipticCurve, MessageNumberStaysBelowTheOrder) {
    Digest top{};
    top.fill(0xFF);
    // Even an all-0xFF digest maps to at most 200 bits, which stays under the 241-bit order pinned
    // in the long integer tests.
    EXPECT_LE(messageNumber(top).bitLength(), 200);
    Digest zero{};
    // The zero digest still gives a nonzero number, 0x14 = 20.
    EXPECT_EQ(integerToHex(messageNumber(zero)), "0014");  // 1 + 19 additions of 1
}

TEST(EllipticCurve, UnusableKeysGiveNothing) {
    // A curve point outside the base point's subgroup, and an x without a curve point.
    std::string outside, noPoint;
    // Scans x = 2, 3, … and stops once both kinds of bad input are found: the first x with a curve
    // point and the first x without one.
    for (std::int32_t x = 2; outside.empty() || noPoint.empty(); ++x) {
        CurvePoint p;
        p.x.setSmall(x);
        LongInteger packed;
        if (p.calcY(0)) {
            p.pack(packed);
            if (outside.empty()) outside = integerToHex(packed);
        } else if (noPoint.empty()) {
            p.x.pack(packed);
            // Shifts x left one bit, leaving a zero low bit in the layout of a packed point, the
            // same shift the primitives test applies.
            packed.shiftLeft(1);
            noPoint = integerToHex(packed);
        }
    }
    // hexToInteger rejects lowercase digits, so the lowercase form of a valid key must be refused.
    std::string lower(passwordPublic);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    // Covers an empty text, zero, the value 1, the two scanned points, lowercase text, 80 hex
    // digits (more than the 76 hexToInteger accepts), and a non-hex 'G'.
    const std::string badPoints[] = {"",
                                     "0000",
                                     "0001",
                                     outside,
                                     noPoint,
                                     lower,
                                     std::string(passwordPublic) + "0000000000000000",
                                     std::string(passwordPublic).substr(0, 60) + "G123"};
    const Digest digest = sampleDigest();
    for (const std::string& bad : badPoints) {
        EXPECT_EQ(newSessionKey(bad), std::nullopt) << "public key " << bad;
        EXPECT_EQ(recoverSessionKey(bad, passwordSecret), std::nullopt)
            << "exchanged value " << bad;
        // "0001:0002" is a well-formed signature text, so any failure here comes from the public
        // key.
        EXPECT_FALSE(verifySignature(digest, "0001:0002", bad)) << "public key " << bad;
    }
    // Malformed, empty or unusable secret keys and signatures, and Base64 texts. 3 times a
    // 19-digit multiplier needs more than 19 digits.
    const std::string tooLong(76, 'F');
    EXPECT_EQ(recoverSessionKey(emptyPublic, "12345678x"), std::nullopt);
    EXPECT_EQ(recoverSessionKey(emptyPublic, ""), std::nullopt);
    // A secret of zero must yield no session even though the text parses.
    EXPECT_EQ(recoverSessionKey(emptyPublic, "0000"), std::nullopt)
        << "a zero key gives no session";
    EXPECT_EQ(recoverSessionKey(emptyPublic, tooLong), std::nullopt);
    EXPECT_EQ(signDigest(digest, ""), std::nullopt);
    EXPECT_EQ(signDigest(digest, "12345678x"), std::nullopt);
    // Three colon-separated fields are refused rather than read as r:s.
    EXPECT_FALSE(verifySignature(digest, "12:34:56", passwordPublic));
    EXPECT_FALSE(verifySignature(digest, "", passwordPublic));
    EXPECT_FALSE(verifySignature(digest, tooLong, passwordPublic));
    EXPECT_FALSE(verifySignature(digest, "0001:" + tooLong, passwordPublic));
    // A '*' outside the Base64 alphabet makes recoverSessionKey give no value instead of reading a
    // partial key.
    EXPECT_EQ(recoverSessionKey("ew14adyjo9VfZGeGSZWdsnjdqYTkTLw7theq3qeSVR2*",
                                hexToBase64(std::string(passwordSecret)), KeyTextFormat::Base64),
              std::nullopt)
        << "Base64 outside the alphabet";
}

}  // namespace
}  // namespace quillmark
