// LZH compression and expansion against zlib level 6 deflate and inflate, on 1 MiB of
// English-like text and 1 MiB of random bytes. Byte rates are of the uncompressed data.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "lzh.h"
#include "memory_stream.h"

namespace quillmark {
namespace {

using Bytes = std::vector<std::uint8_t>;
// 1 << 20 = 1 048 576 bytes, the exact length of both inputs.
constexpr std::size_t kInputSize = 1 << 20;

// Words drawn with Zipf-like weights, with punctuation and line breaks.
Bytes englishLikeText() {
    // All 64 words are lower case, which the capitalising step relies on; the longest has eight
    // letters.
    static constexpr std::array<std::string_view, 64> kWords = {
        "the",     "of",      "and",    "to",      "a",      "in",      "is",      "it",
        "you",     "that",    "he",     "was",     "for",    "on",      "are",     "with",
        "as",      "his",     "they",   "be",      "at",     "one",     "have",    "this",
        "from",    "or",      "had",    "by",      "word",   "but",     "what",    "some",
        "we",      "can",     "out",    "other",   "were",   "all",     "there",   "when",
        "message", "picture", "hidden", "comment", "secret", "password", "window", "receiver",
        "sender",  "public",  "private", "letters", "between", "morning", "evening", "garden",
        "quietly", "through", "because", "another", "without", "question", "answered", "together"};
    // A fixed seed, so every run compresses the same text and results stay comparable between
    // runs.
    std::mt19937 random(20261212);
    std::vector<double> weights;
    // Weight 1/(i+1): the first word is twice as likely as the second and 64 times as likely as
    // the last.
    for (std::size_t i = 0; i < kWords.size(); ++i) weights.push_back(1.0 / static_cast<double>(i + 1));
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    Bytes text;
    // The loop can overshoot by at most one word plus punctuation, 8 + 3 = 11 bytes, so 16 spare
    // bytes avoid a reallocation before the trim.
    text.reserve(kInputSize + 16);
    bool capital = true;
    while (text.size() < kInputSize) {
        const auto word = kWords[pick(random)];
        text.insert(text.end(), word.begin(), word.end());
        // Turns the first letter of the word just appended to upper case, since 'a' - 'A' is the
        // same distance for every letter.
        if (capital) text[text.size() - word.size()] -= 'a' - 'A';
        capital = false;
        // Cases 0, 1 and 2 each come one time in 20 (sentence end, comma, sentence end with CR
        // LF); the other 17 in 20 add a space.
        switch (random() % 20) {
            case 0: text.push_back('.'); text.push_back(' '); capital = true; break;
            case 1: text.push_back(','); text.push_back(' '); break;
            case 2: text.push_back('.'); text.push_back('\r'); text.push_back('\n'); capital = true; break;
            default: text.push_back(' ');
        }
    }
    text.resize(kInputSize);
    return text;
}

Bytes randomBytes() {
    std::mt19937 random(7);
    Bytes bytes(kInputSize);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// Both inputs are built on the first call, which comes before each timing loop, so generation is
// never timed.
const Bytes& input(int kind) {
    static const Bytes text = englishLikeText();
    static const Bytes random = randomBytes();
    return kind == 0 ? text : random;
}

Bytes lhaCompressed(const Bytes& data) {
    MemoryStream source(data), dest;
    LHACompress(source, dest);
    return {dest.data().begin(), dest.data().end()};
}

Bytes zlibCompressed(const Bytes& data) {
    // compressBound is zlib's worst-case output size, so compress2 cannot run out of room; it
    // writes the real length back into size.
    uLongf size = compressBound(data.size());
    Bytes packed(size);
    if (compress2(packed.data(), &size, data.data(), data.size(), 6) != Z_OK) throw std::runtime_error("deflate");
    packed.resize(size);
    return packed;
}

void finish(benchmark::State& state, int kind, std::size_t packedSize) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kInputSize));
    state.SetLabel(kind == 0 ? "text" : "random");
    // Compressed size over input size: 524 288 packed bytes would give 0.5, and values above 1
    // mean the data grew.
    state.counters["ratio"] = static_cast<double>(packedSize) / kInputSize;
}

void BM_LhaCompress(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const Bytes& data = input(kind);
    std::size_t packedSize = 0;
    for (auto _ : state) {
        MemoryStream source(data), dest;
        LHACompress(source, dest);
        // Only the last iteration's size is reported; every pass compresses the same input.
        packedSize = static_cast<std::size_t>(dest.size());
        benchmark::DoNotOptimize(dest.data().data());
    }
    finish(state, kind, packedSize);
}

void BM_ZlibDeflate6(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const Bytes& data = input(kind);
    Bytes packed(compressBound(data.size()));
    uLongf size = 0;
    for (auto _ : state) {
        // compress2 writes the output length into size, so the capacity is restored before each
        // call; otherwise an earlier shorter length would limit the room.
        size = packed.size();
        if (compress2(packed.data(), &size, data.data(), data.size(), 6) != Z_OK) state.SkipWithError("deflate");
        benchmark::DoNotOptimize(packed.data());
    }
    finish(state, kind, size);
}

void BM_LhaExpand(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    // Compressed outside the loop so only expansion is timed.
    const Bytes packed = lhaCompressed(input(kind));
    for (auto _ : state) {
        MemoryStream source(packed), dest;
        LHAExpand(source, dest);
        benchmark::DoNotOptimize(dest.data().data());
    }
    finish(state, kind, packed.size());
}

void BM_ZlibInflate(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const Bytes packed = zlibCompressed(input(kind));
    // The output is the original input, so exactly kInputSize bytes of room suffice; size again
    // carries the room in and the length out.
    Bytes plain(kInputSize);
    for (auto _ : state) {
        uLongf size = plain.size();
        if (uncompress(plain.data(), &size, packed.data(), packed.size()) != Z_OK) state.SkipWithError("inflate");
        benchmark::DoNotOptimize(plain.data());
    }
    finish(state, kind, packed.size());
}

BENCHMARK(BM_LhaCompress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDeflate6)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LhaExpand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmark
