/*
 * Times the project's SHA-1 and SHA-0 hasher and OpenSSL's SHA-1 over the same 1 MiB of
 * pseudo-random bytes, each reporting a byte rate of iterations times 1 MiB. The buffer is built
 * once on first use, before any timing loop, and shared by all three benchmarks; the project's
 * hasher is reused across iterations, with init, hashBuffer and finish called in that order each
 * time.
 */
#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include <benchmark/benchmark.h>

#include "crypto/sha.h"

namespace {

const std::vector<std::uint8_t>& mebibyte() {
    static const std::vector<std::uint8_t> data = [] {
        std::vector<std::uint8_t> bytes(1 << 20);
        std::mt19937 random(1);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        return bytes;
    }();
    return data;
}

void BM_ShaHasher_1MiB(benchmark::State& state, quillmark::ShaVariant type) {
    const auto& data = mebibyte();
    quillmark::ShaHasher sha(type);
    for (auto _ : state) {
        sha.init();
        sha.hashBuffer(data);
        sha.finish();
        benchmark::DoNotOptimize(sha.digest());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(data.size()));
}
// BENCHMARK_CAPTURE passes the variant as the second argument, registering one benchmark per
// variant.
BENCHMARK_CAPTURE(BM_ShaHasher_1MiB, SHA1, quillmark::ShaVariant::Sha1);
BENCHMARK_CAPTURE(BM_ShaHasher_1MiB, SHA0, quillmark::ShaVariant::Sha0);

void BM_OpenSSL_SHA1_1MiB(benchmark::State& state) {
    const auto& data = mebibyte();
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        // The context is reused, and DigestInit_ex resets it each iteration so every digest covers
        // one 1 MiB message.
        if (EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1 ||
            EVP_DigestUpdate(context.get(), data.data(), data.size()) != 1 ||
            EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
            throw std::runtime_error("OpenSSL SHA-1 failed");
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(data.size()));
}
BENCHMARK(BM_OpenSSL_SHA1_1MiB);

}  // namespace
