// Damaged or hostile compressed data (a wrong password yields such bytes) ends in CorruptFileError
// without reading out of bounds, looping or growing without bound.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/corrupt_file_error.h"
#include "io/memory_stream.h"
#include "lzh/lzh.h"
#include "lzh_test_data.h"

namespace quillmark {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a compressed stream: the 4-byte length, then bits most significant first.
class PackedBuilder {
public:
    explicit PackedBuilder(std::uint32_t length) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    }
    PackedBuilder& bits(unsigned count, std::uint32_t value) {
        for (unsigned i = count; i-- > 0;) {
            if (bitCount_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1)
                bytes_.back() |= static_cast<std::uint8_t>(0x80 >> (bitCount_ % 8));
            ++bitCount_;
        }
        return *this;
    }
    // Zero bytes after the interesting part, so that running out of data is not the failure.
    Bytes padded() const {
        Bytes result = bytes_;
        result.resize(result.size() + 64, 0);
        return result;
    }

private:
    Bytes bytes_;
    unsigned bitCount_ = 0;
};

Bytes compress(const Bytes& data) {
    MemoryStream source(data), dest;
    lzhCompress(source, dest);
    return {dest.data().begin(), dest.data().end()};
}

void expectCorrupt(const Bytes& packed, std::int64_t expandedLimit = kLargestStoredLength) {
    MemoryStream source(packed), dest;
    try {
        lzhExpand(source, dest, expandedLimit);
        ADD_FAILURE() << "no error";
    } catch (const CorruptFileError& error) {
        EXPECT_STREQ(error.what(), "Compressed file is corrupt");
    }
}

// Block start with a one-symbol code-length code (its symbol in 5 bits).
PackedBuilder blockWithCodeLengthSymbol(unsigned symbol) {
    PackedBuilder builder(100);
    builder.bits(16, 1).bits(5, 0).bits(5, symbol);
    return builder;
}

TEST(LzhCorruptTest, InvalidCodeTablesAreRejected) {
    struct Case {
        const char* name;
        Bytes packed;
    };
    const Case cases[] = {
        {"code-length count above its 19 entries",
         PackedBuilder(100).bits(16, 1).bits(5, 20).padded()},
        {"code-length symbol outside its alphabet", blockWithCodeLengthSymbol(19).padded()},
        {"code-length symbol 31", blockWithCodeLengthSymbol(31).padded()},
        {"code length above 16",
         PackedBuilder(100).bits(16, 1).bits(5, 1).bits(16, 0xFFFF).padded()},
        {"code lengths over-full", PackedBuilder(100)
                                       .bits(16, 1)
                                       .bits(5, 4)  // four of length 1
                                       .bits(3, 1)
                                       .bits(3, 1)
                                       .bits(3, 1)
                                       .bits(2, 0)
                                       .bits(3, 1)
                                       .padded()},
        {"code lengths incomplete",
         PackedBuilder(100).bits(16, 1).bits(5, 2).bits(3, 1).bits(3, 2).padded()},
        {"literal/length count above its 510 entries",
         blockWithCodeLengthSymbol(3).bits(9, 511).padded()},
        // Code-length symbol 2 is a run of 20 + 9 bits zero lengths, here 531 of them.
        {"zero run past the literal/length table",
         blockWithCodeLengthSymbol(2).bits(9, 510).bits(9, 511).padded()},
        {"zero run ending one past the table",
         blockWithCodeLengthSymbol(2).bits(9, 510).bits(9, 200).bits(9, 271).padded()},
        {"literal/length symbol 510",
         blockWithCodeLengthSymbol(0).bits(9, 0).bits(9, 510).padded()},
        {"literal/length symbol 511",
         blockWithCodeLengthSymbol(0).bits(9, 0).bits(9, 511).padded()},
        // Literal/length lengths all 1 from the one-symbol code-length code 3: over-full.
        {"literal/length lengths over-full", blockWithCodeLengthSymbol(3).bits(9, 3).padded()},
        {"position count above its 14 entries",
         blockWithCodeLengthSymbol(0).bits(9, 0).bits(9, 65).bits(4, 15).padded()},
        {"position symbol 14",
         blockWithCodeLengthSymbol(0).bits(9, 0).bits(9, 65).bits(4, 0).bits(4, 14).padded()},
        {"position symbol 15",
         blockWithCodeLengthSymbol(0).bits(9, 0).bits(9, 65).bits(4, 0).bits(4, 15).padded()},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        expectCorrupt(test.packed);
    }
}

TEST(LzhCorruptTest, ValidHandMadeBlockExpands) {
    // The same layout as the cases above with sound values: 3 items of the single symbol 'A'.
    const Bytes packed = PackedBuilder(3)
                             .bits(16, 3)
                             .bits(5, 0)
                             .bits(5, 0)
                             .bits(9, 0)
                             .bits(9, 'A')
                             .bits(4, 0)
                             .bits(4, 0)
                             .padded();
    MemoryStream source(packed), dest;
    lzhExpand(source, dest, kLargestStoredLength);
    EXPECT_EQ(dest.view(), "AAA");
}

TEST(LzhCorruptTest, DataCutShortIsRejected) {
    const Bytes whole = compress(makeTestData(TestDataKind::Text, 20000, 1));
    for (const std::size_t cut :
         {std::size_t{3}, std::size_t{16}, whole.size() / 2, whole.size() - 4}) {
        SCOPED_TRACE(cut);
        expectCorrupt(Bytes(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(cut)));
    }
    expectCorrupt({0x05, 0x00, 0x00, 0x00});  // a length and no data
    expectCorrupt({0x05, 0x00});              // not even a whole length
    expectCorrupt({});
}

// One block of 52 bits with single-symbol codes: 65535 matches of 256 bytes cost no bits, so
// these 7 bytes could go on for 16 MiB; the stored length decides.
Bytes matchesOnly(std::uint32_t length) {
    Bytes packed = PackedBuilder(length)
                       .bits(16, 65535)
                       .bits(5, 0)
                       .bits(5, 0)
                       .bits(9, 0)
                       .bits(9, 509)
                       .bits(4, 0)
                       .bits(4, 0)
                       .padded();
    packed.resize(4 + 7);
    return packed;
}

TEST(LzhCorruptTest, LengthBeyondWhatTheDataCanHoldIsRejectedBeforeDecoding) {
    MemoryStream source(matchesOnly(1000000)), dest;
    lzhExpand(source, dest, kLargestStoredLength);
    EXPECT_EQ(dest.size(), 1000000);
    expectCorrupt(matchesOnly(0x7FFFFFFF));
    expectCorrupt(matchesOnly(100000000));
}

TEST(LzhCorruptTest, LengthAboveTheCallersLimitIsRejectedBeforeDecoding) {
    // A bomb of 11 bytes, against a caller that can use 64 KiB.
    constexpr std::int64_t kLimit = 64 << 10;
    expectCorrupt(matchesOnly(16 << 20), kLimit);
    expectCorrupt(matchesOnly(kLimit + 1), kLimit);
    MemoryStream source(matchesOnly(kLimit)), dest;
    lzhExpand(source, dest, kLimit);
    EXPECT_EQ(dest.size(), kLimit);
}

TEST(LzhCorruptTest, RandomBytesNeverEscapeAsAnythingElse) {
    std::mt19937 random(12345);
    int expanded = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes packed(4 + random() % 300);
        for (auto& byte : packed) byte = static_cast<std::uint8_t>(random());
        packed[2] = packed[3] = 0;  // lengths below 64 KiB
        MemoryStream source(packed), dest;
        try {
            lzhExpand(source, dest, kLargestStoredLength);
            ++expanded;
            EXPECT_EQ(dest.size(), packed[0] | (packed[1] << 8));
        } catch (const CorruptFileError&) {
        }
    }
    EXPECT_GT(expanded, 0);
}

}  // namespace
}  // namespace quillmark
