// LZH compression and expansion against zlib level 6 deflate and inflate, on 1 MiB of
// English-like text and 1 MiB of random bytes. Byte rates are of the uncompressed data.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "codec_inputs.h"
#include "io/memory_stream.h"
#include "lzh/lzh.h"

namespace quillmark {
namespace {

using bench::Bytes;
using bench::input;
using bench::kInputSize;

// Compresses once, before timing, so the expansion benchmark has lzh output to read.
Bytes lzhCompressed(const Bytes& data) {
    MemoryStream source(data), dest;
    lzhCompress(source, dest);
    return {dest.data().begin(), dest.data().end()};
}

Bytes zlibCompressed(const Bytes& data) {
    // compressBound gives zlib's worst-case size; compress2 writes the real length into size and
    // the buffer is trimmed to it.
    uLongf size = compressBound(data.size());
    Bytes packed(size);
    if (compress2(packed.data(), &size, data.data(), data.size(), 6) != Z_OK)
        throw std::runtime_error("deflate");
    packed.resize(size);
    return packed;
}

void finish(benchmark::State& state, int kind, std::size_t packedSize) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kInputSize));
    state.SetLabel(kind == 0 ? "text" : "random");
    // Packed size over input size: 524 288 packed bytes of the 1 048 576 would give 0.5.
    state.counters["ratio"] = static_cast<double>(packedSize) / kInputSize;
}

void BM_lzhCompress(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const Bytes& data = input(kind);
    std::size_t packedSize = 0;
    for (auto _ : state) {
        MemoryStream source(data), dest;
        lzhCompress(source, dest);
        // Reports the last iteration's size; each pass compresses the same input into a fresh
        // stream.
        packedSize = static_cast<std::size_t>(dest.size());
        benchmark::DoNotOptimize(dest.data().data());
    }
    finish(state, kind, packedSize);
}

void BM_ZlibDeflate6(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const Bytes& data = input(kind);
    // Allocated once at the worst-case size, so allocation stays out of the timed loop.
    Bytes packed(compressBound(data.size()));
    uLongf size = 0;
    for (auto _ : state) {
        // compress2 turns size into the output length, so the capacity is restored before each
        // call.
        size = packed.size();
        if (compress2(packed.data(), &size, data.data(), data.size(), 6) != Z_OK)
            state.SkipWithError("deflate");
        benchmark::DoNotOptimize(packed.data());
    }
    finish(state, kind, size);
}

void BM_lzhExpand(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    // Packed before the loop, so only expansion is timed and the ratio uses this size.
    const Bytes packed = lzhCompressed(input(kind));
    for (auto _ : state) {
        MemoryStream source(packed), dest;
        lzhExpand(source, dest, kLargestStoredLength);
        benchmark::DoNotOptimize(dest.data().data());
    }
    finish(state, kind, packed.size());
}

void BM_ZlibInflate(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const Bytes packed = zlibCompressed(input(kind));
    // The inflated data is the original input, so kInputSize bytes of room are exactly enough.
    Bytes plain(kInputSize);
    for (auto _ : state) {
        // size carries the room in and the inflated length out, so it is reset each iteration.
        uLongf size = plain.size();
        if (uncompress(plain.data(), &size, packed.data(), packed.size()) != Z_OK)
            state.SkipWithError("inflate");
        benchmark::DoNotOptimize(plain.data());
    }
    finish(state, kind, packed.size());
}

// Arg 0 selects the English-like text, 1 the random bytes.
BENCHMARK(BM_lzhCompress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDeflate6)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lzhExpand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmark
