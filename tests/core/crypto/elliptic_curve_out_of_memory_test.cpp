// Memory running out inside the elliptic-curve functions reaches the caller as std::bad_alloc; it
// is never taken for an unusable key. This program replaces operator new to make every allocation
// fail on demand.
#include <array>
#include <new>

#include <gtest/gtest.h>

#include "crypto/elliptic_curve.h"
#include "failing_allocations.h"

namespace quillmark {
namespace {

// Whether call throws std::bad_alloc while every allocation fails. The answer is kept until
// allocations work again, so that the test framework never meets a failing one.
template <typename Call>
bool throwsBadAllocWithoutMemory(const Call& call) {
    const FailAllocations failing;
    try {
        call();
    } catch (const std::bad_alloc&) {
        return true;
    }
    return false;
}

TEST(EllipticCurveOutOfMemory, BadAllocReachesTheCaller) {
    const std::array<std::uint8_t, signedDigestSize> digest{1, 2, 3};
    // Base64 texts are decoded into new strings inside the functions' error handling.
    for (const KeyTextFormat format : {KeyTextFormat::Hex, KeyTextFormat::Base64}) {
        SCOPED_TRACE(format == KeyTextFormat::Hex ? "Hex" : "Base64");
        const CurveKeyPair pair = deriveKeyPair("receiver", format);
        const std::optional<SessionKeyExchange> exchange = newSessionKey(pair.publicKey, format);
        ASSERT_TRUE(exchange.has_value());
        const std::optional<std::string> signature = signDigest(digest, pair.secretKey, format);
        ASSERT_TRUE(signature.has_value());

        EXPECT_TRUE(throwsBadAllocWithoutMemory([&] { deriveKeyPair("receiver", format); }));
        EXPECT_TRUE(throwsBadAllocWithoutMemory([&] { newSessionKey(pair.publicKey, format); }));
        EXPECT_TRUE(throwsBadAllocWithoutMemory(
            [&] { recoverSessionKey(exchange->exchangedValue, pair.secretKey, format); }));
        EXPECT_TRUE(
            throwsBadAllocWithoutMemory([&] { signDigest(digest, pair.secretKey, format); }));
        if (format == KeyTextFormat::Base64) {
            // Hex signatures are read without allocating.
            EXPECT_TRUE(throwsBadAllocWithoutMemory(
                [&] { verifySignature(digest, *signature, pair.publicKey, format); }));
        }
    }
}

}  // namespace
}  // namespace quillmark
