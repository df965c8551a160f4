// The elliptic-curve functions against OpenSSL's ECDH on sect283k1, in the same run.
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "crypto/curve_point.h"
#include "crypto/elliptic_curve.h"

namespace {

constexpr std::string_view passPhrase = "benchmark pass phrase";

void BM_DeriveKeyPair(benchmark::State& state) {
    quillmark::CurveKeyPair pair;
    for (auto _ : state) {
        // Each iteration derives the whole pair from the pass phrase, so the time is one full
        // derivation.
        pair = quillmark::deriveKeyPair(passPhrase);
        benchmark::DoNotOptimize(pair.publicKey);
    }
    // Only the last iteration's pair is checked; an empty public key marks failure.
    if (pair.publicKey.empty()) state.SkipWithError("deriveKeyPair failed");
}
BENCHMARK(BM_DeriveKeyPair)->Unit(benchmark::kMicrosecond);

void BM_NewSessionKey(benchmark::State& state) {
    // Derived once, outside timing, so the loop measures only newSessionKey.
    const std::string publicKey = quillmark::deriveKeyPair(passPhrase).publicKey;
    std::optional<quillmark::SessionKeyExchange> exchange;
    for (auto _ : state) {
        exchange = quillmark::newSessionKey(publicKey);
        benchmark::DoNotOptimize(exchange);
    }
    if (!exchange) state.SkipWithError("newSessionKey failed");
}
BENCHMARK(BM_NewSessionKey)->Unit(benchmark::kMicrosecond);

void BM_RecoverSessionKey(benchmark::State& state) {
    const quillmark::CurveKeyPair pair = quillmark::deriveKeyPair(passPhrase);
    const std::optional<quillmark::SessionKeyExchange> exchange =
        quillmark::newSessionKey(pair.publicKey);
    std::optional<std::string> session;
    for (auto _ : state) {
        // The exchange is made once, so every iteration recovers the same session key from the
        // same exchanged value.
        session = quillmark::recoverSessionKey(exchange->exchangedValue, pair.secretKey);
        benchmark::DoNotOptimize(session);
    }
    // Must match the session key newSessionKey produced.
    if (session != exchange->sessionKey)
        state.SkipWithError("recoverSessionKey disagrees with newSessionKey");
}
BENCHMARK(BM_RecoverSessionKey)->Unit(benchmark::kMicrosecond);

void BM_SignAndVerify(benchmark::State& state) {
    const quillmark::CurveKeyPair pair = quillmark::deriveKeyPair(passPhrase);
    // A fixed digest with one non-zero byte; signing and verifying it are timed together in each
    // iteration.
    std::array<std::uint8_t, quillmark::signedDigestSize> digest{};
    digest[3] = 7;
    bool valid = false;
    for (auto _ : state) {
        const std::optional<std::string> signature = quillmark::signDigest(digest, pair.secretKey);
        valid = signature && quillmark::verifySignature(digest, *signature, pair.publicKey);
    }
    if (!valid) state.SkipWithError("verifySignature rejected the signature");
}
BENCHMARK(BM_SignAndVerify)->Unit(benchmark::kMicrosecond);

void BM_ScalarMultiplyReference(benchmark::State& state) {
    quillmark::LongInteger k;
    // One random scalar for the whole run; each iteration starts again from the base point so
    // every multiplication does the same work.
    k.setRandom();
    for (auto _ : state) {
        quillmark::CurvePoint p;
        p.setBase(true);
        quillmark::multiplyBySignedDigits(p, k);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_ScalarMultiplyReference)->Unit(benchmark::kMicrosecond);

// Deleters let unique_ptr free OpenSSL objects on every path, including the throws below.
struct PkeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PkeyCtxDeleter {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyDeleter>;
using PkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxDeleter>;

PkeyPtr sect283k1Key() {
    // EVP_EC_gen returns null when this OpenSSL build has no sect283k1, which is reported by
    // throwing.
    PkeyPtr key(EVP_EC_gen("sect283k1"));
    if (!key) throw std::runtime_error("sect283k1 is not available");
    return key;
}

void BM_OpenSSL_Sect283k1_KeyGen(benchmark::State& state) {
    // The returned key is freed at the end of each iteration, so freeing is timed along with
    // generation.
    for (auto _ : state) benchmark::DoNotOptimize(sect283k1Key());
}
BENCHMARK(BM_OpenSSL_Sect283k1_KeyGen)->Unit(benchmark::kMicrosecond);

// One ECDH derivation: the cost of one scalar multiplication on sect283k1.
void BM_OpenSSL_Sect283k1_Derive(benchmark::State& state) {
    const PkeyPtr own = sect283k1Key();
    const PkeyPtr peer = sect283k1Key();
    // 64 bytes is more than a sect283k1 shared secret needs (283 bits round up to 36 bytes).
    std::vector<unsigned char> secret(64);
    for (auto _ : state) {
        PkeyCtxPtr ctx(EVP_PKEY_CTX_new(own.get(), nullptr));
        // EVP_PKEY_derive writes the secret's length back, so the room is reset each iteration.
        std::size_t length = secret.size();
        if (!ctx || EVP_PKEY_derive_init(ctx.get()) <= 0 ||
            EVP_PKEY_derive_set_peer(ctx.get(), peer.get()) <= 0 ||
            EVP_PKEY_derive(ctx.get(), secret.data(), &length) <= 0) {
            state.SkipWithError("EVP_PKEY_derive failed");
            break;
        }
        benchmark::DoNotOptimize(secret.data());
    }
}
BENCHMARK(BM_OpenSSL_Sect283k1_Derive)->Unit(benchmark::kMicrosecond);

}  // namespace
