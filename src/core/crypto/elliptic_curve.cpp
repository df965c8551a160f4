#include "crypto/elliptic_curve.h"

#include "crypto/base64.h"
#include "crypto/primitives.h"

namespace quillmark {

TvlPoint messageNumber(std::span<const std::uint8_t, TEllipticCurve::digestSize> digest) {
    TvlPoint f, c;
    f.SetSmall(digest[0] + 1);
    c.Assign(f);
    for (std::size_t i = 1; i < digest.size(); ++i) {
        f.ShortMultiply(f, 3 * digest[i] + 1);
        f.Add(c);
    }
    return f;
}

std::string TEllipticCurve::toText(const TvlPoint& value) const {
    std::string hex = IntegerToHex(value);
    return IOMode == TMode::Base64 ? HexToBase64(hex) : hex;
}

TvlPoint TEllipticCurve::fromText(std::string_view text) const {
    if (IOMode != TMode::Base64) return HexToInteger(text);
    std::string hex = Base64ToHex(text);
    hex.resize(hex.size() - hex.size() % 4);  // the zero byte that completed the last group
    return HexToInteger(hex);
}

void TEllipticCurve::Clear() noexcept {
    Valid = false;
    KeySecret.clear();
    KeyPublic.clear();
    ExchangedValue.clear();
    KeySession.clear();
    Signature.clear();
}

void TEllipticCurve::MakeKey() noexcept {
    try {
        TECCrypt::InitTables();
        const TECCrypt a = MakePrivateKey(PassPhrase);
        const TECCrypt W = MakePublicKey(a);
        std::string publicText = toText(W);
        std::string secretText = toText(a);
        KeyPublic = std::move(publicText);
        KeySecret = std::move(secretText);
        Valid = true;
    } catch (...) {
        Clear();
    }
}

void TEllipticCurve::Encrypt() noexcept {
    if (KeyPublic.empty()) {
        Clear();
        return;
    }
    try {
        TECCrypt::InitTables();
        const TECCrypt W(fromText(KeyPublic));
        TvlPoint k;
        k.Random();
        const EncodedSecret encoded = EncodeSecret(W, k);
        std::string exchangedText = toText(encoded.exchanged);
        std::string sessionText = toText(encoded.session);
        ExchangedValue = std::move(exchangedText);
        KeySession = std::move(sessionText);
    } catch (...) {
        Clear();
    }
}

void TEllipticCurve::Decrypt() noexcept {
    if (KeySecret.empty() || ExchangedValue.empty()) {
        Clear();
        return;
    }
    try {
        TECCrypt::InitTables();
        const TECCrypt a(fromText(KeySecret));
        const TvlPoint M = fromText(ExchangedValue);
        KeySession = toText(DecodeSecret(a, M));
    } catch (...) {
        Clear();
    }
}

void TEllipticCurve::Sign(std::span<const std::uint8_t, digestSize> digest) noexcept {
    if (KeySecret.empty()) {
        Clear();
        return;
    }
    try {
        TECCrypt::InitTables();
        TvlPoint k;
        k.Random();
        const TECCrypt a(fromText(KeySecret));
        const SignaturePair pair = SignPair(a, k, messageNumber(digest));
        Signature = toText(pair.r) + ":" + toText(pair.s);
    } catch (...) {
        Clear();
    }
}

void TEllipticCurve::Verify(std::span<const std::uint8_t, digestSize> digest) noexcept {
    if (KeyPublic.empty() || Signature.empty()) {
        Clear();
        return;
    }
    try {
        TECCrypt::InitTables();
        const std::string_view text = Signature;
        const std::size_t colon = text.find(':');
        SignaturePair pair;
        if (colon == std::string_view::npos) {
            pair.s = TECCrypt(fromText(text));
        } else {
            pair.r = TECCrypt(fromText(text.substr(0, colon)));
            pair.s = TECCrypt(fromText(text.substr(colon + 1)));
        }
        const TECCrypt W(fromText(KeyPublic));
        Valid = VerifyPair(W, messageNumber(digest), pair);
    } catch (...) {
        Clear();
    }
}

}  // namespace quillmark
