#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "crypto/long_integer.h"

namespace quillmark {

// The public-key scheme on key texts. A key pair is derived from a pass phrase. A sender draws a
// one-time session key for the recipient's public key, together with an exchanged value that
// travels with what the session key enciphers; the recipient recovers the same session key from
// the exchanged value and his secret key. Digests are signed and verified with the same keys.
//
// Every key text is a long integer in a KeyTextFormat: Hex gives each 16-bit digit as four
// upper-case hexadecimal digits, from the top down, with no leading zero digit (zero is the empty
// text); Base64 gives those bytes as Base64Codec text. Reading ignores a final incomplete group of
// hexadecimal digits and leading zero groups.
//
// A text that is no usable key (empty, a character outside the format's alphabet, too long, not a
// point of the base point's subgroup) gives an empty result, never an exception. Anything else
// propagates: std::bad_alloc, and std::system_error when the system's random generator fails.
// The functions share no state and may run on several threads at once.

enum class KeyTextFormat : std::uint8_t { Base64 = 0, Hex = 1 };

// A signed digest is a SHA-1 digest.
inline constexpr std::size_t signedDigestSize = 20;
using SignedDigest = std::span<const std::uint8_t, signedDigestSize>;

struct CurveKeyPair {
    std::string publicKey;
    std::string secretKey;  // the caller wipes it once done
};

struct SessionKeyExchange {
    std::string sessionKey;  // the caller wipes it once done
    std::string exchangedValue;
};

// The key pair of passPhrase: the same pass phrase always gives the same pair. In Hex the public
// key is 64 digits at most, the secret key 60. Both are empty for the one private key that is zero
// (a generator output of fifteen zero digits). Throws nothing but std::bad_alloc.
CurveKeyPair deriveKeyPair(std::string_view passPhrase, KeyTextFormat format = KeyTextFormat::Hex);

// A new session key for publicKey, and the exchanged value from which the holder of the matching
// secret key recovers it. Each call draws a new one-time secret, so both texts differ from call to
// call. Nothing when publicKey is no usable key, or when the one-time secret is a multiple of the
// base point's order (which gives no session key; chance about 2^-240). Throws std::system_error
// when the system's random generator fails, and std::bad_alloc.
std::optional<SessionKeyExchange> newSessionKey(std::string_view publicKey,
                                                KeyTextFormat format = KeyTextFormat::Hex);

// The session key that newSessionKey gave with exchangedValue, for the holder of secretKey.
// Nothing when exchangedValue is no usable key, when secretKey is empty, malformed or too long to
// multiply a point (3 times it needs more than 19 digits), or when no session key results (a
// secret key that is a multiple of the base point's order, zero for instance). Throws nothing but
// std::bad_alloc.
std::optional<std::string> recoverSessionKey(std::string_view exchangedValue,
                                             std::string_view secretKey,
                                             KeyTextFormat format = KeyTextFormat::Hex);

// The signature "r:s" of digest with secretKey, with a new one-time secret each call. Nothing when
// secretKey is empty or malformed. Throws std::system_error when the system's random generator
// fails, and std::bad_alloc.
std::optional<std::string> signDigest(SignedDigest digest, std::string_view secretKey,
                                      KeyTextFormat format = KeyTextFormat::Hex);

// Whether signature is a signature of digest for publicKey. A signature without ":" is s alone,
// with r = 0. False as well when publicKey is no usable key, or when the signature is empty or its
// parts are malformed or too long to multiply a point. Throws nothing but std::bad_alloc.
bool verifySignature(SignedDigest digest, std::string_view signature, std::string_view publicKey,
                     KeyTextFormat format = KeyTextFormat::Hex);

// The message number of a digest, which is what is signed: f = d0 + 1, then
// f := f (3 d[i] + 1) + (d0 + 1) for i = 1..19.
LongInteger messageNumber(SignedDigest digest);

}  // namespace quillmark
