#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "hex_text.h"
#include "lzh.h"
#include "lzh_expanded_limit.h"
#include "lzh_test_data.h"
#include "memory_stream.h"

namespace quillmark {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes compress(std::span<const std::uint8_t> data) {
    MemoryStream source(data), dest;
    LHACompress(source, dest);
    return {dest.data().begin(), dest.data().end()};
}

Bytes expand(std::span<const std::uint8_t> data) {
    MemoryStream source(data), dest;
    LHAExpand(source, dest);
    return {dest.data().begin(), dest.data().end()};
}

Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// The 16-bit item count of the first block.
unsigned firstBlockItemCount(const Bytes& packed) { return (packed.at(4) << 8) | packed.at(5); }

TEST(LzhTest, CompressesAbcToKnownBytes) {
    const Bytes packed = compress(bytesOf("abc"));
    EXPECT_EQ(encodeHex(packed), "030000000003280844C913580260");
    EXPECT_EQ(expand(packed), bytesOf("abc"));
}

TEST(LzhTest, EmptySourceIsLengthAndOneEmptyBlock) {
    const Bytes packed = compress({});
    EXPECT_EQ(packed, Bytes(11, 0));
    EXPECT_TRUE(expand(packed).empty());
}

TEST(LzhTest, CompressesFromSourcePositionAndWritesAtDestPosition) {
    MemoryStream source(std::string_view("xxabc")), dest(std::string_view("yy"));
    source.seek(2);
    dest.seek(2);
    LHACompress(source, dest);
    EXPECT_EQ(source.position(), 5);
    EXPECT_EQ(encodeHex(dest.data()), "7979030000000003280844C913580260");

    dest.seek(2);
    MemoryStream expanded(std::string_view("zz"));
    expanded.seek(2);
    LHAExpand(dest, expanded);
    EXPECT_EQ(expanded.view(), "zzabc");
    EXPECT_EQ(expanded.position(), 5);
}

TEST(LzhTest, LengthOfZeroOrBelowExpandsToNothing) {
    for (const char* hex : {"00000000", "00000080FFFF", "FFFFFFFF0000000000"}) {
        SCOPED_TRACE(hex);
        EXPECT_TRUE(expand(decodeHex(hex).bytes).empty());
    }
}

TEST(LzhTest, RunsAreCodedAsDistanceOneMatches) {
    // One literal, then matches of 256 at distance 1 and a shorter last one: the block has
    // 1 + ceil(999 / 256) = 5 items.
    const Bytes run(1000, 'x');
    const Bytes packed = compress(run);
    EXPECT_EQ(firstBlockItemCount(packed), 5u);
    EXPECT_EQ(expand(packed), run);
}

TEST(LzhTest, ThreeByteRepeatIsAMatchTwoByteRepeatIsLiterals) {
    EXPECT_EQ(firstBlockItemCount(compress(bytesOf("abcXabc"))), 5u);  // a b c X <match 3>
    EXPECT_EQ(firstBlockItemCount(compress(bytesOf("abXab"))), 5u);    // all literals
}

TEST(LzhTest, LazyMatchingPrefersTheLongerMatchAtTheNextPosition) {
    // At offset 9 "abc" matches 3 bytes, but "bcde" at offset 10 matches 4: 'a' goes out as a
    // literal, then one match. Nine literals before: 11 items (greedy matching would give 12).
    const Bytes data = bytesOf("abcQbcdeZabcde");
    const Bytes packed = compress(data);
    EXPECT_EQ(firstBlockItemCount(packed), 11u);
    EXPECT_EQ(expand(packed), data);
}

TEST(LzhTest, RoundTripsAcrossSizesAndKinds) {
    const std::size_t sizes[] = {1,    2,    3,     4,     255,   256,   257,   8191,  8192,
                                 8193, 8447, 8448,  8449,  8704,  16383, 16384, 16385, 16640,
                                 24576, 24577, 65536, 100000, 300001};
    for (const auto kind : {TestDataKind::Text, TestDataKind::Random, TestDataKind::Runs, TestDataKind::Zeros}) {
        for (const std::size_t size : sizes) {
            SCOPED_TRACE(testing::Message() << testDataKindName(kind) << " " << size);
            const Bytes data = makeTestData(kind, size, static_cast<unsigned>(size));
            const Bytes packed = compress(data);
            ASSERT_EQ(expand(packed), data);
        }
    }
}

TEST(LzhTest, BlockIsSentMidDataWhenTheItemBufferFills) {
    // No two-byte string repeats, so every item is a literal: groups of a flag byte and 8
    // literals, and the group that would start at index 16362 starts a new block instead.
    Bytes data = makeDeBruijnPairs();
    data.resize(30000);
    const Bytes tail(5000, 'q');  // the second block uses other symbols and needs its own tables
    data.insert(data.end(), tail.begin(), tail.end());
    const Bytes packed = compress(data);
    EXPECT_EQ(firstBlockItemCount(packed), 1818u * 8);
    EXPECT_EQ(expand(packed), data);
}

TEST(LzhTest, MatchesCrossingTheOutputChunkEndContinueInTheNextChunk) {
    // Matches of 256 from offset 2 straddle offsets 8192 and 16384; the second case ends a match
    // exactly at 8192.
    Bytes straddling = bytesOf("ba");
    straddling.resize(20000, 'a');
    Bytes endingAtChunk(8192, 'd');  // literals c and d, then matches of 256 x 31 and 254
    endingAtChunk[0] = 'c';
    const Bytes tail = bytesOf("efgcddd");
    endingAtChunk.insert(endingAtChunk.end(), tail.begin(), tail.end());
    for (const Bytes& data : {straddling, endingAtChunk}) {
        EXPECT_EQ(expand(compress(data)), data);
    }
}

TEST(LzhTest, LongZeroRunsAtTheHighestRatioStillExpand) {
    // Blocks whose codes have a single symbol cost no bits per item: the densest output the
    // encoder makes, which the length check must still accept.
    const Bytes zeros(24u << 20, 0);
    const Bytes packed = compress(zeros);
    EXPECT_LT(packed.size(), 1400u);
    EXPECT_EQ(expand(packed), zeros);

    // Such blocks are 52 bits for 5240 matches of 256 bytes; any number of them passes the limit.
    for (std::int64_t blocks = 1; blocks <= 5000; ++blocks) {
        const std::int64_t packedBytes = 4 + (blocks * 52 + 7) / 8;
        ASSERT_GE(lzh::maxExpandedLength(packedBytes - 4), blocks * 5240 * 256) << blocks;
    }
}

}  // namespace
}  // namespace quillmark
