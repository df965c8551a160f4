// Stream encryption against OpenSSL's Blowfish-ECB on 1 MiB of text-like and of random bytes.
// Both sides do the same work per iteration: copy the input, append the same trailer, key the
// cipher, encipher (or decipher) every block.
#define OPENSSL_SUPPRESS_DEPRECATED  // BF_* is deprecated in OpenSSL 3 but still the plain cipher
#include <openssl/blowfish.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "cipher/blowfish_stream.h"
#include "codec_inputs.h"
#include "io/memory_stream.h"

namespace quillmark {
namespace {

using bench::input;
// One key for both implementations, so each keys its cipher from the same 21 bytes.
constexpr std::string_view kKey = "correct horse battery";

// Enciphers once outside timing so the decrypt benchmarks start from the stream side's own output.
std::vector<std::uint8_t> enciphered(int kind) {
    MemoryStream stream(input(kind));
    encryptStream(stream, kKey);
    return {stream.data().begin(), stream.data().end()};
}

void labelled(benchmark::State& state, int kind, std::size_t bytes) {
    state.SetLabel(kind == 0 ? "text" : "random");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_encryptStream(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const auto& plain = input(kind);
    for (auto _ : state) {
        // A fresh stream per iteration, so each pass enciphers the same plain text rather than the
        // previous output.
        MemoryStream stream(plain);
        encryptStream(stream, kKey);
        // DoNotOptimize keeps the enciphered bytes observable so the work is not discarded.
        benchmark::DoNotOptimize(stream.data().data());
    }
    labelled(state, kind, plain.size());
}

void BM_decryptStream(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const auto cipher = enciphered(kind);
    for (auto _ : state) {
        MemoryStream stream(cipher);
        decryptStream(stream, kKey);
        benchmark::DoNotOptimize(stream.data().data());
    }
    // The rate uses the enciphered length, which includes the trailer, so it runs slightly above
    // the plain length.
    labelled(state, kind, cipher.size());
}

// OpenSSL works on big-endian halves; the byte order does not change the work done.
void BM_OpenSslBlowfishEcbEncrypt(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const auto& plain = input(kind);
    for (auto _ : state) {
        std::vector<std::uint8_t> buffer(plain);
        // Pads to a multiple of 8 with 1 to 8 filler bytes plus a count byte: for 1 048 576 bytes,
        // 1 048 577 % 8 = 1 gives 7 fillers and a total of 1 048 584.
        const std::size_t filler = 8 - (buffer.size() + 1) % 8;
        buffer.insert(buffer.end(), filler, 1);
        buffer.push_back(static_cast<std::uint8_t>(filler));
        // Keying sits inside the loop, so every iteration pays for the key schedule.
        BF_KEY key;
        BF_set_key(&key, static_cast<int>(kKey.size()),
                   reinterpret_cast<const unsigned char*>(kKey.data()));
        for (std::size_t at = 0; at < buffer.size(); at += 8)
            BF_ecb_encrypt(buffer.data() + at, buffer.data() + at, &key, BF_ENCRYPT);
        benchmark::DoNotOptimize(buffer.data());
    }
    labelled(state, kind, plain.size());
}

void BM_OpenSslBlowfishEcbDecrypt(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const auto cipher = enciphered(kind);
    for (auto _ : state) {
        std::vector<std::uint8_t> buffer(cipher);
        BF_KEY key;
        BF_set_key(&key, static_cast<int>(kKey.size()),
                   reinterpret_cast<const unsigned char*>(kKey.data()));
        // The at + 8 bound skips any trailing partial block instead of reading past the end.
        for (std::size_t at = 0; at + 8 <= buffer.size(); at += 8)
            BF_ecb_encrypt(buffer.data() + at, buffer.data() + at, &key, BF_DECRYPT);
        // Drops the count byte and the fillers it names: with a last byte of 7, 8 bytes go; the
        // modulo keeps the amount within the buffer length.
        buffer.resize(buffer.size() - buffer.back() % buffer.size() - 1);
        benchmark::DoNotOptimize(buffer.data());
    }
    labelled(state, kind, cipher.size());
}

// Arg 0 is the text input, 1 the random one, matching labelled.
BENCHMARK(BM_encryptStream)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSslBlowfishEcbEncrypt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_decryptStream)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSslBlowfishEcbDecrypt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmark
