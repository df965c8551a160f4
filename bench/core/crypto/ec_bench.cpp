// The elliptic-curve component against OpenSSL's ECDH on sect283k1, in the same run.
#include <benchmark/benchmark.h>

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

#include "crypto/point.h"
#include "crypto/primitives.h"
#include "crypto/elliptic_curve.h"

namespace {

using quillmark::TEllipticCurve;

TEllipticCurve receiverWithKeys() {
    TEllipticCurve curve;
    curve.PassPhrase = "benchmark pass phrase";
    curve.MakeKey();
    return curve;
}

void BM_MakeKey(benchmark::State& state) {
    TEllipticCurve curve;
    curve.PassPhrase = "benchmark pass phrase";
    for (auto _ : state) {
        curve.MakeKey();
        benchmark::DoNotOptimize(curve.KeyPublic);
    }
    if (!curve.Valid) state.SkipWithError("MakeKey failed");
}
BENCHMARK(BM_MakeKey)->Unit(benchmark::kMicrosecond);

void BM_Encrypt(benchmark::State& state) {
    TEllipticCurve curve;
    curve.KeyPublic = receiverWithKeys().KeyPublic;
    for (auto _ : state) {
        curve.Encrypt();
        benchmark::DoNotOptimize(curve.KeySession);
    }
    if (curve.KeySession.empty()) state.SkipWithError("Encrypt failed");
}
BENCHMARK(BM_Encrypt)->Unit(benchmark::kMicrosecond);

void BM_Decrypt(benchmark::State& state) {
    TEllipticCurve curve = receiverWithKeys();
    curve.Encrypt();
    const std::string expected = curve.KeySession;
    for (auto _ : state) {
        curve.Decrypt();
        benchmark::DoNotOptimize(curve.KeySession);
    }
    if (curve.KeySession != expected) state.SkipWithError("Decrypt disagrees with Encrypt");
}
BENCHMARK(BM_Decrypt)->Unit(benchmark::kMicrosecond);

void BM_SignAndVerify(benchmark::State& state) {
    TEllipticCurve curve = receiverWithKeys();
    std::array<std::uint8_t, TEllipticCurve::digestSize> digest{};
    digest[3] = 7;
    for (auto _ : state) {
        curve.Sign(digest);
        curve.Verify(digest);
    }
    if (!curve.Valid) state.SkipWithError("Verify rejected the signature");
}
BENCHMARK(BM_SignAndVerify)->Unit(benchmark::kMicrosecond);

void BM_ScalarMultiplyReference(benchmark::State& state) {
    quillmark::TvlPoint k;
    k.Random();
    for (auto _ : state) {
        quillmark::TecPoint p;
        p.SetBase(true);
        quillmark::multiplyBySignedDigits(p, k);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_ScalarMultiplyReference)->Unit(benchmark::kMicrosecond);

struct PkeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PkeyCtxDeleter {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyDeleter>;
using PkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxDeleter>;

PkeyPtr sect283k1Key() {
    PkeyPtr key(EVP_EC_gen("sect283k1"));
    if (!key) throw std::runtime_error("sect283k1 is not available");
    return key;
}

void BM_OpenSSL_Sect283k1_KeyGen(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sect283k1Key());
}
BENCHMARK(BM_OpenSSL_Sect283k1_KeyGen)->Unit(benchmark::kMicrosecond);

// One ECDH derivation: the cost of one scalar multiplication on sect283k1.
void BM_OpenSSL_Sect283k1_Derive(benchmark::State& state) {
    const PkeyPtr own = sect283k1Key();
    const PkeyPtr peer = sect283k1Key();
    std::vector<unsigned char> secret(64);
    for (auto _ : state) {
        PkeyCtxPtr ctx(EVP_PKEY_CTX_new(own.get(), nullptr));
        std::size_t length = secret.size();
        if (!ctx || EVP_PKEY_derive_init(ctx.get()) <= 0 || EVP_PKEY_derive_set_peer(ctx.get(), peer.get()) <= 0 ||
            EVP_PKEY_derive(ctx.get(), secret.data(), &length) <= 0) {
            state.SkipWithError("EVP_PKEY_derive failed");
            break;
        }
        benchmark::DoNotOptimize(secret.data());
    }
}
BENCHMARK(BM_OpenSSL_Sect283k1_Derive)->Unit(benchmark::kMicrosecond);

}  // namespace
