#include "crypto/elliptic_curve.h"

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

#include "crypto/base64.h"
#include "crypto/primitives.h"

namespace quillmark {
namespace {

// Key pairs of fixed pass phrases. The private keys were computed independently with python3's
// hashlib; the public keys and the session value pin the curve arithmetic.
constexpr std::string_view emptyPublic = "6C67D87505E5B337220EFA3D3BABE22696512C48A641E1B9FF7215D922CFD664";
constexpr std::string_view emptySecret = "A8DFD25D983FF08521174FC91B7BE9627239B5B72B0F3FA0A7908C6046BD";
constexpr std::string_view passwordPublic = "ABC0C69A9FAFD0B86B952A927A58A9E33BE9DA47F07D7F09E6DAB6176A9E85D1";
constexpr std::string_view passwordSecret = "C73E093204738B19B58D41B1825B1B26E45ECD548C4733388C5028D4C170";
constexpr std::string_view sharedSession = "0A6A43AF220608812C2BB9A99B30C557D280AD35E27672C45F5B7CE78CD4021C";

using Digest = std::array<std::uint8_t, TEllipticCurve::digestSize>;

Digest sampleDigest() {
    Digest d{};
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = static_cast<std::uint8_t>(37 * i + 11);
    return d;
}

bool isUpperHex(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

void expectCleared(const TEllipticCurve& curve, const std::string& what) {
    EXPECT_FALSE(curve.Valid) << what;
    EXPECT_EQ(curve.KeyPublic, "") << what;
    EXPECT_EQ(curve.KeySecret, "") << what;
    EXPECT_EQ(curve.KeySession, "") << what;
    EXPECT_EQ(curve.ExchangedValue, "") << what;
    EXPECT_EQ(curve.Signature, "") << what;
}

TEST(EllipticCurve, MakeKeyFromFixedPassPhrases) {
    TEllipticCurve curve;
    EXPECT_EQ(curve.GetVersion(), "1.03a");
    curve.KeySession = "kept";
    curve.PassPhrase = "";
    curve.MakeKey();
    EXPECT_TRUE(curve.Valid);
    EXPECT_EQ(curve.KeyPublic, emptyPublic);
    EXPECT_EQ(curve.KeySecret, emptySecret);
    EXPECT_EQ(curve.KeySession, "kept");
    curve.PassPhrase = "password";
    curve.MakeKey();
    curve.MakeKey();
    EXPECT_EQ(curve.KeyPublic, passwordPublic);
    EXPECT_EQ(curve.KeySecret, passwordSecret);
}

TEST(EllipticCurve, SessionAgreementFromBothSides) {
    TEllipticCurve curve;
    curve.KeySecret = passwordSecret;
    curve.ExchangedValue = emptyPublic;
    curve.Decrypt();
    EXPECT_EQ(curve.KeySession, sharedSession);
    curve.KeySecret = emptySecret;
    curve.ExchangedValue = passwordPublic;
    curve.Decrypt();
    EXPECT_EQ(curve.KeySession, sharedSession);
    // Leading zero groups change nothing.
    curve.KeySecret = std::string("0000") + std::string(emptySecret);
    curve.ExchangedValue = std::string("00000000") + std::string(passwordPublic);
    curve.Decrypt();
    EXPECT_EQ(curve.KeySession, sharedSession);
}

TEST(EllipticCurve, EncryptDrawsANewSecretEachTime) {
    for (const TMode mode : {TMode::Hex, TMode::Base64}) {
        TEllipticCurve sender, receiver;
        sender.IOMode = receiver.IOMode = mode;
        receiver.PassPhrase = "receiver";
        receiver.MakeKey();
        sender.KeyPublic = receiver.KeyPublic;
        sender.Valid = true;
        sender.Encrypt();
        const std::string first = sender.ExchangedValue, firstSession = sender.KeySession;
        sender.Encrypt();
        EXPECT_TRUE(sender.Valid);
        EXPECT_NE(sender.ExchangedValue, first);
        EXPECT_NE(sender.KeySession, firstSession);
        if (mode == TMode::Hex) {
            for (const std::string& text : {first, firstSession, sender.KeyPublic}) {
                EXPECT_EQ(text.size(), 64u);
                EXPECT_TRUE(isUpperHex(text)) << text;
            }
        }
        for (const auto& [exchanged, session] : {std::pair{first, firstSession}, std::pair{sender.ExchangedValue, sender.KeySession}}) {
            receiver.ExchangedValue = exchanged;
            receiver.Decrypt();
            EXPECT_EQ(receiver.KeySession, session);
        }
    }
}

TEST(EllipticCurve, Base64Texts) {
    TEllipticCurve hex, base64;
    base64.IOMode = TMode::Base64;
    hex.PassPhrase = base64.PassPhrase = "password";
    hex.MakeKey();
    base64.MakeKey();
    EXPECT_EQ(base64.KeyPublic.size(), 44u);
    EXPECT_EQ(base64.KeyPublic.back(), '+');
    EXPECT_EQ(base64.KeyPublic, HexToBase64(hex.KeyPublic));
    EXPECT_EQ(base64.KeySecret.size(), 40u);
    EXPECT_EQ(HexToBase64("616263"), "MK7X");
    EXPECT_EQ(HexToBase64("6162"), "MK6+");
    EXPECT_EQ(HexToBase64("61"), "ME");
    EXPECT_EQ(Base64ToHex("MK7X"), "616263");
    EXPECT_EQ(Base64ToHex("MK6+"), "616200");
    EXPECT_EQ(Base64ToHex("ME"), "61");
    // The Base64 key reads back as the same integer: the same session value from both sides.
    base64.ExchangedValue = HexToBase64(std::string(emptyPublic));
    base64.KeySecret = HexToBase64(std::string(passwordSecret));
    base64.Decrypt();
    EXPECT_EQ(base64.KeySession, HexToBase64(std::string(sharedSession)));
}

TEST(EllipticCurve, SignAndVerify) {
    for (const TMode mode : {TMode::Hex, TMode::Base64}) {
        TEllipticCurve curve;
        curve.IOMode = mode;
        curve.PassPhrase = "signer";
        curve.MakeKey();
        Digest digest = sampleDigest();
        curve.Sign(digest);
        ASSERT_NE(curve.Signature.find(':'), std::string::npos);
        curve.Valid = false;
        curve.Verify(digest);
        EXPECT_TRUE(curve.Valid);
        digest[7] ^= 1;
        curve.Verify(digest);
        EXPECT_FALSE(curve.Valid);
        EXPECT_FALSE(curve.Signature.empty()) << "a failed verification clears nothing";
        // Without ":" the text is s alone and r is 0.
        curve.Signature = curve.Signature.substr(curve.Signature.find(':') + 1);
        curve.Verify(sampleDigest());
        EXPECT_FALSE(curve.Valid);
        EXPECT_FALSE(curve.KeyPublic.empty());
    }
}

TEST(EllipticCurve, MessageNumberStaysBelowTheOrder) {
    Digest top{};
    top.fill(0xFF);
    EXPECT_LE(messageNumber(top).NumBits(), 200);
    Digest zero{};
    EXPECT_EQ(IntegerToHex(messageNumber(zero)), "0014");  // 1 + 19 additions of 1
}

TEST(EllipticCurve, MissingOrInvalidInputEndsInClear) {
    // A curve point outside the base point's subgroup, and an x without a curve point.
    std::string outside, noPoint;
    for (std::int32_t x = 2; outside.empty() || noPoint.empty(); ++x) {
        TecPoint p;
        p.x.SetSmall(x);
        TvlPoint packed;
        if (p.CalcY(0)) {
            p.Pack(packed);
            if (outside.empty()) outside = IntegerToHex(packed);
        } else if (noPoint.empty()) {
            p.x.Pack(packed);
            packed.ShortLshift(1);
            noPoint = IntegerToHex(packed);
        }
    }
    std::string lower(passwordPublic);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    const std::string badPoints[] = {
        "", "0000", "0001", outside, noPoint, lower, std::string(passwordPublic) + "0000000000000000",
        std::string(passwordPublic).substr(0, 60) + "G123"};
    const Digest digest = sampleDigest();
    for (const std::string& bad : badPoints) {
        auto prepared = [&] {
            TEllipticCurve curve;
            curve.PassPhrase = "phrase";
            curve.Valid = true;
            curve.KeyPublic = bad;
            curve.KeySecret = passwordSecret;
            curve.ExchangedValue = bad;
            curve.KeySession = "session";
            curve.Signature = "0001:0002";
            return curve;
        };
        TEllipticCurve curve = prepared();
        curve.Encrypt();
        expectCleared(curve, "Encrypt " + bad);
        EXPECT_EQ(curve.PassPhrase, "phrase");
        curve = prepared();
        curve.Decrypt();
        expectCleared(curve, "Decrypt " + bad);
        curve = prepared();
        curve.Verify(digest);
        expectCleared(curve, "Verify " + bad);
    }
    // Malformed private keys, signatures and Base64 texts.
    TEllipticCurve curve;
    curve.KeySecret = "12345678x";
    curve.ExchangedValue = emptyPublic;
    curve.Decrypt();
    expectCleared(curve, "bad secret");
    curve.KeySecret = "";
    curve.Sign(digest);
    expectCleared(curve, "Sign without a key");
    curve.KeyPublic = passwordPublic;
    curve.Signature = "12:34:56";
    curve.Verify(digest);
    expectCleared(curve, "Verify with two colons");
    curve.IOMode = TMode::Base64;
    curve.KeySecret = HexToBase64(std::string(passwordSecret));
    curve.ExchangedValue = "ew14adyjo9VfZGeGSZWdsnjdqYTkTLw7theq3qeSVR2*";
    curve.Decrypt();
    expectCleared(curve, "Base64 outside the alphabet");
}

}  // namespace
}  // namespace quillmark
