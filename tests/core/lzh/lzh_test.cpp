#include "lzh/lzh.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/hex_text.h"
#include "io/memory_stream.h"
#include "lzh/expanded_limit.h"
#include "lzh_test_data.h"

namespace quillmark {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes compress(std::span<const std::uint8_t> data) {
    MemoryStream source(data), dest;
    lzhCompress(source, dest);
    return {dest.data().begin(), dest.data().end()};
}

Bytes expand(std::span<const std::uint8_t> data) {
    MemoryStream source(data), dest;
    lzhExpand(source, dest, kLargestStoredLength);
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

TEST(LzhTest, ZeroRunOfExactly19CodeLengthsIsWrittenAsCodes0And1Then15) {
    // "au": literal/length lengths 1 for 'a' (97) and 'u' (117), 19 zeros between them.
    // Code-length code: 0 and 1 get 3 bits (110, 111), 2 gets 10, 3 (length 1) gets 0.
    // 0002 | 00100 011 011 010 00 001 | 001110110, 10 001001101, 0, 110 111 1111, 0 | 0000 0000 | 0
    // 1
    const Bytes packed = compress(bytesOf("au"));
    EXPECT_EQ(encodeHex(packed), "020000000002236827689ADFC008");
    EXPECT_EQ(expand(packed), bytesOf("au"));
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
    lzhCompress(source, dest);
    EXPECT_EQ(source.position(), 5);
    EXPECT_EQ(encodeHex(dest.data()), "7979030000000003280844C913580260");

    dest.seek(2);
    MemoryStream expanded(std::string_view("zz"));
    expanded.seek(2);
    lzhExpand(dest, expanded, kLargestStoredLength);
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
    const std::size_t sizes[] = {1,     2,     3,     4,     255,   256,    257,   8191,
                                 8192,  8193,  8447,  8448,  8449,  8704,   16383, 16384,
                                 16385, 16640, 24576, 24577, 65536, 100000, 300001};
    for (const auto kind :
         {TestDataKind::Text, TestDataKind::Random, TestDataKind::Runs, TestDataKind::Zeros}) {
        for (const std::size_t size : sizes) {
            SCOPED_TRACE(testing::Message() << testDataKindName(kind) << " " << size);
            const Bytes data = makeTestData(kind, size, static_cast<unsigned>(size));
            const Bytes packed = compress(data);
            ASSERT_EQ(expand(packed), data);
        }
    }
}

// Digests of the compressed bytes, recorded from the straightforward implementation of the trie,
// so that speed work on the encoder cannot change a single output byte unnoticed.
std::uint64_t fnv1a(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

Bytes recordsData() {
    Bytes records;
    for (unsigned i = 0; i < 30000; ++i) {
        const Bytes head = bytesOf("record-");
        records.insert(records.end(), head.begin(), head.end());
        records.push_back(static_cast<std::uint8_t>(i));
        records.push_back(static_cast<std::uint8_t>((i * 7) >> 8 & 3));
        records.push_back('\n');
    }
    return records;
}

TEST(LzhTest, CompressedBytesMatchRecordedDigests) {
    struct Case {
        TestDataKind kind;
        std::size_t size;
        std::size_t packedSize;
        std::uint64_t digest;
    };
    const Case cases[] = {
        {TestDataKind::Text, 100, 79, 0x28406749776BC8F8ull},
        {TestDataKind::Text, 8500, 2113, 0x22B930CD0094B93Full},
        {TestDataKind::Text, 16700, 3894, 0x1F9B4CC8D0225B4Dull},
        {TestDataKind::Text, 20000, 4606, 0x7F403B6735342432ull},
        {TestDataKind::Text, 70000, 15202, 0x5555A80DFCC3EF76ull},
        {TestDataKind::Text, 300000, 63642, 0x1AB3C997E1ED97AFull},
        {TestDataKind::Random, 100, 145, 0x23CFB53F63C848CAull},
        {TestDataKind::Random, 8500, 8552, 0x4F48F9F8AF2DA475ull},
        {TestDataKind::Random, 16700, 16797, 0x2C89AD1C1880F1AAull},
        {TestDataKind::Random, 20000, 20100, 0xB0779659B4689223ull},
        {TestDataKind::Random, 70000, 70242, 0xF25787B40A083043ull},
        {TestDataKind::Random, 300000, 301007, 0xBE62B42E979D5C05ull},
        {TestDataKind::Runs, 100, 13, 0x2DBDE0B7BA56A39Cull},
        {TestDataKind::Runs, 8500, 111, 0xF9DA2E7339148D06ull},
        {TestDataKind::Runs, 16700, 202, 0xE39D73524A05F47Dull},
        {TestDataKind::Runs, 20000, 243, 0xA25302AB7E790BD5ull},
        {TestDataKind::Runs, 70000, 715, 0x6E0BADEC69104506ull},
        {TestDataKind::Runs, 300000, 2859, 0x0099F45506CEA9C1ull},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << testDataKindName(test.kind) << " " << test.size);
        const Bytes packed = compress(makeTestData(test.kind, test.size, 99));
        EXPECT_EQ(packed.size(), test.packedSize);
        EXPECT_EQ(fnv1a(packed), test.digest);
    }
    Bytes deBruijn = makeDeBruijnPairs();
    deBruijn.resize(40000);
    const Bytes packedDeBruijn = compress(deBruijn);
    EXPECT_EQ(packedDeBruijn.size(), 36343u);
    EXPECT_EQ(fnv1a(packedDeBruijn), 0xFB74DA812CD6E484ull);
    const Bytes packedRecords = compress(recordsData());
    EXPECT_EQ(packedRecords.size(), 53615u);
    EXPECT_EQ(fnv1a(packedRecords), 0x72D74C0C190C0D4Dull);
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
