/*
 * Implements the public-key scheme on key texts: converts texts to `LongInteger` and back in Hex
 * or Base64, and hands the integers to the curve primitives for key derivation, session keys and
 * signatures. Parse failures are turned into `InvalidKeyError` in one place, and each entry point
 * turns that into an empty optional or false. Integers that multiply a point are also checked so
 * that 3 times them fits, which is the bound the scalar multiplication needs.
 */
#include "crypto/elliptic_curve.h"

#include <stdexcept>

#include "crypto/base64.h"
#include "crypto/primitives.h"

namespace quillmark {

namespace {

// Base64 text is built from the hex text, so both formats carry the same bytes.
std::string keyText(const LongInteger& value, KeyTextFormat format) {
    std::string hex = integerToHex(value);
    return format == KeyTextFormat::Base64 ? hexToBase64(hex) : hex;
}

// The integer of a key text. Throws InvalidKeyError for a character outside the format's
// alphabet or a text that is too long.
LongInteger keyInteger(std::string_view text, KeyTextFormat format) {
    try {
        if (format != KeyTextFormat::Base64) return hexToInteger(text);
        std::string hex = base64ToHex(text);
        // Three decoded bytes "ABCD00" become "ABCD", dropping the zero byte the encoder added to
        // finish its group.
        hex.resize(hex.size() - hex.size() % 4);  // the zero byte that completed the last group
        return hexToInteger(hex);
    } catch (const std::invalid_argument& malformed) {
        throw InvalidKeyError(malformed.what());
    }
}

// The integer of a text that multiplies a point (a secret key, a part of a signature). Throws
// InvalidKeyError as keyInteger does, and when 3 times the integer needs more than 19 digits.
LongInteger multiplierInteger(std::string_view text, KeyTextFormat format) {
    LongInteger k = keyInteger(text, format);
    LongInteger threeTimes;
    try {
        // The product is discarded; the call only detects overflow.
        threeTimes.shortMultiply(k, 3);  // the bound of the scalar multiplication
    } catch (const LongIntegerOverflowError&) {
        throw InvalidKeyError("the key is too long to multiply a point");
    }
    return k;
}

}  // namespace

// Starts with f = d0 + 1 and updates f = f (3 d[i] + 1) + (d0 + 1). A digest starting 0, 1 gives f
// = 1, then 1 · 4 + 1 = 5.
LongInteger messageNumber(SignedDigest digest) {
    LongInteger f, c;
    f.setSmall(digest[0] + 1);
    c.assign(f);
    for (std::size_t i = 1; i < digest.size(); ++i) {
        f.shortMultiply(f, 3 * digest[i] + 1);
        f.add(c);
    }
    return f;
}

CurveKeyPair deriveKeyPair(std::string_view passPhrase, KeyTextFormat format) {
    const LongInteger a = makePrivateKey(passPhrase);
    const LongInteger W = makePublicKey(a);
    return {keyText(W, format), keyText(a, format)};
}

std::optional<SessionKeyExchange> newSessionKey(std::string_view publicKey, KeyTextFormat format) {
    EncodedSecret encoded;
    try {
        const LongInteger W = keyInteger(publicKey, format);
        LongInteger k;
        k.setRandom();
        encoded = encodeSecret(W, k);
    } catch (const InvalidKeyError&) {
        return std::nullopt;
    }
    // A zero value means no usable session key, so no result is returned.
    if (encoded.session.isZero() || encoded.exchanged.isZero()) return std::nullopt;
    return SessionKeyExchange{keyText(encoded.session, format), keyText(encoded.exchanged, format)};
}

std::optional<std::string> recoverSessionKey(std::string_view exchangedValue,
                                             std::string_view secretKey, KeyTextFormat format) {
    // The empty text is rejected before parsing, because an empty text reads as zero.
    if (secretKey.empty()) return std::nullopt;
    LongInteger session;
    try {
        const LongInteger a = multiplierInteger(secretKey, format);
        const LongInteger M = keyInteger(exchangedValue, format);
        session = decodeSecret(a, M);
    } catch (const InvalidKeyError&) {
        return std::nullopt;
    }
    if (session.isZero()) return std::nullopt;
    return keyText(session, format);
}

std::optional<std::string> signDigest(SignedDigest digest, std::string_view secretKey,
                                      KeyTextFormat format) {
    if (secretKey.empty()) return std::nullopt;
    LongInteger a;
    try {
        // Here the secret key goes through `keyInteger`, without the multiplier bound.
        a = keyInteger(secretKey, format);
    } catch (const InvalidKeyError&) {
        return std::nullopt;
    }
    LongInteger k;
    k.setRandom();
    const SignaturePair pair = signPair(a, k, messageNumber(digest));
    return keyText(pair.r, format) + ":" + keyText(pair.s, format);
}

bool verifySignature(SignedDigest digest, std::string_view signature, std::string_view publicKey,
                     KeyTextFormat format) {
    // With no colon, pair.r keeps its default value and only s is read.
    if (signature.empty()) return false;
    try {
        const std::size_t colon = signature.find(':');
        SignaturePair pair;
        if (colon == std::string_view::npos) {
            pair.s = multiplierInteger(signature, format);
        } else {
            pair.r = multiplierInteger(signature.substr(0, colon), format);
            pair.s = multiplierInteger(signature.substr(colon + 1), format);
        }
        const LongInteger W = keyInteger(publicKey, format);
        return verifyPair(W, messageNumber(digest), pair);
    } catch (const InvalidKeyError&) {
        return false;
    }
}

}  // namespace quillmark
