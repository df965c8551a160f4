// Memory running out inside the elliptic-curve functions reaches the caller as std::bad_alloc; it
// is never taken for an unusable key. This program replaces operator new to make every allocation
// fail on demand.
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "crypto/elliptic_curve.h"

namespace {

std::atomic<bool> failing{false};

void* allocate(std::size_t size) {
    if (failing) throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

void* allocateOrNull(std::size_t size) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

// Every plain form of operator new and delete, so that blocks from malloc go back to free.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
#pragma GCC diagnostic pop
void operator delete(void* block, std::size_t) noexcept { ::operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { ::operator delete[](block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { ::operator delete(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { ::operator delete[](block); }

namespace quillmark {
namespace {

// Whether call throws std::bad_alloc while every allocation fails. The answer is kept until
// allocations work again, so that the test framework never meets a failing one.
template <typename Call>
bool throwsBadAllocWithoutMemory(const Call& call) {
    bool threw = false;
    failing = true;
    try {
        call();
    } catch (const std::bad_alloc&) {
        threw = true;
    } catch (...) {
        failing = false;
        throw;
    }
    failing = false;
    return threw;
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
