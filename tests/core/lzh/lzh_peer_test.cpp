// The codec against independent LHA tools run as programs: lhasa extracts our bit stream behind
// an -lh5- member header, and the bit stream of jlha's -lh5- members expands with lzhExpand.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/memory_stream.h"
#include "lzh/lzh.h"
#include "lzh_test_data.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Fixed install paths. A test skips when its tool is absent.
constexpr const char* kLhasa = "/usr/bin/lhasa";
constexpr const char* kJlha = "/usr/bin/jlha";

// The name serves as both the archive member name and the extracted file name.
struct Sample {
    std::string name;
    Bytes data;
};

// Our output for lhasa: short and incompressible inputs are fine behind an -lh5- header.
std::vector<Sample> samples() {
    std::vector<Sample> result;
    result.push_back({"abc.txt", {'a', 'b', 'c'}});
    result.push_back({"text.txt", makeTestData(TestDataKind::Text, 200000, 7)});
    result.push_back({"runs.bin", makeTestData(TestDataKind::Runs, 70000, 8)});
    // Three million zero bytes give many dense blocks.
    result.push_back({"zeros.bin", makeTestData(TestDataKind::Zeros, 3000000, 9)});
    // Literal/length lengths with a zero run of exactly 19 between 'a' and 'u'.
    result.push_back({"run19.txt", {'a', 'u', 'a', 'a', 'u'}});
    // Pairs that never repeat make every item a literal. At 40000 bytes the item buffer fills
    // mid-data, so the stream has more than one block.
    Bytes split = makeDeBruijnPairs();
    split.resize(40000);
    result.push_back({"split.bin", split});
    return result;
}

// Compressible inputs, so that jlha keeps -lh5- for each.
std::vector<Sample> jlhaSamples() {
    std::vector<Sample> result;
    result.push_back({"short.txt", makeTestData(TestDataKind::Text, 600, 1)});
    result.push_back({"text.txt", makeTestData(TestDataKind::Text, 300000, 2)});
    result.push_back({"runs.bin", makeTestData(TestDataKind::Runs, 70000, 3)});
    result.push_back({"zeros.bin", makeTestData(TestDataKind::Zeros, 3000000, 4)});
    // Random bytes are inserted in the middle of the text, between two compressible stretches.
    Bytes mixed = makeTestData(TestDataKind::Text, 60000, 5);
    const Bytes noise = makeTestData(TestDataKind::Random, 9000, 6);
    mixed.insert(mixed.begin() + 30000, noise.begin(), noise.end());
    result.push_back({"mixed.bin", mixed});
    return result;
}

// Reads the whole file. A missing file gives an empty result.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Bitwise CRC-16 starting from zero, with the reflected polynomial 0xA001. This is the checksum
// that LHA headers carry for the original data.
std::uint16_t crc16(const Bytes& data) {
    std::uint16_t crc = 0;
    for (const std::uint8_t byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

void putLittleEndian(Bytes& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// at() makes a read past the end throw, so it does not run off the buffer.
std::uint32_t getLittleEndian(const Bytes& in, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | in.at(offset + i);
    return value;
}

// An LHA level-0 member for method -lh5-: our output without its 4-byte length.
void appendLevel0Member(Bytes& archive, const Sample& sample) {
    MemoryStream source(sample.data), packed;
    lzhCompress(source, packed);
    // The first four bytes of our stream hold the length. LHA keeps that length in the header
    // instead, so only the bit stream follows the header.
    const auto body = packed.data().subspan(4);

    Bytes header;
    for (const char c : std::string("-lh5-")) header.push_back(static_cast<std::uint8_t>(c));
    // Compressed size first, then original size.
    putLittleEndian(header, static_cast<std::uint32_t>(body.size()), 4);
    putLittleEndian(header, static_cast<std::uint32_t>(sample.data.size()), 4);
    putLittleEndian(header, 0x5A210000, 4);  // 2025-01-01 00:00 as a DOS date and time
    header.push_back(0x20);                  // attribute
    header.push_back(0);                     // level
    header.push_back(static_cast<std::uint8_t>(sample.name.size()));
    header.insert(header.end(), sample.name.begin(), sample.name.end());
    putLittleEndian(header, crc16(sample.data), 2);

    // The header sum is the low 8 bits of the sum of the header bytes. Neither it nor the size
    // byte before it is counted in the header length.
    std::uint8_t checksum = 0;
    for (const std::uint8_t byte : header) checksum = static_cast<std::uint8_t>(checksum + byte);
    archive.push_back(static_cast<std::uint8_t>(header.size()));
    archive.push_back(checksum);
    archive.insert(archive.end(), header.begin(), header.end());
    archive.insert(archive.end(), body.begin(), body.end());
}

struct Member {
    std::string method;
    std::uint32_t originalSize;
    Bytes body;
};

// Reads the members of an LHA archive with level 0, 1 or 2 headers.
std::vector<Member> readMembers(const Bytes& archive) {
    std::vector<Member> members;
    std::size_t at = 0;
    // A zero byte where a header would start ends the archive, as written after the last member
    // below.
    while (at < archive.size() && archive[at] != 0) {
        // Offset 20 holds the header level in all three layouts.
        const int level = archive.at(at + 20);
        Member member;
        member.method.assign(archive.begin() + at + 2, archive.begin() + at + 7);
        std::uint32_t bodySize = getLittleEndian(archive, at + 7, 4);
        member.originalSize = getLittleEndian(archive, at + 11, 4);
        std::size_t bodyStart = 0;
        if (level == 0) {
            // For level 0, the first byte counts the header after the size and sum bytes.
            bodyStart = at + 2 + archive[at];
        } else if (level == 1) {
            // The size field counts the extended headers too, which follow the base header.
            std::size_t ext = at + 2 + archive[at];
            // Each extended header ends with the size of the next one, and a zero size ends the
            // chain. Every size is also taken off the body size, since the level-1 size field
            // includes them.
            for (std::uint32_t size; (size = getLittleEndian(archive, ext - 2, 2)) != 0;
                 ext += size)
                bodySize -= size;
            bodyStart = ext;
        } else if (level == 2) {
            // For level 2, the first two bytes give the total header length.
            bodyStart = at + getLittleEndian(archive, at, 2);
        } else {
            ADD_FAILURE() << "header level " << level;
            break;
        }
        member.body.assign(archive.begin() + bodyStart, archive.begin() + bodyStart + bodySize);
        members.push_back(member);
        // The next member starts right after this body.
        at = bodyStart + bodySize;
    }
    return members;
}

class LzhPeerTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart. Any folder left over from a crash is cleared
        // first.
        dir_ = fs::temp_directory_path() / ("quillmark_lzh_peer_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the command through the shell from inside the test folder and returns its status, which
    // is zero on success.
    int run(const std::string& command) {
        return std::system(("cd '" + dir_.string() + "' && " + command).c_str());
    }

    fs::path dir_;
};

TEST_F(LzhPeerTest, LhasaExtractsOurBitStream) {
    if (!fs::exists(kLhasa)) GTEST_SKIP() << "lhasa is not installed";
    Bytes archive;
    for (const Sample& sample : samples()) appendLevel0Member(archive, sample);
    archive.push_back(0);
    writeFile(dir_ / "ours.lzh", archive);
    fs::create_directories(dir_ / "out");

    // The archive is first tested (checked against its CRCs), then extracted into out.
    ASSERT_EQ(run(std::string(kLhasa) + " tq ours.lzh"), 0);
    ASSERT_EQ(run(std::string(kLhasa) + " xqw=out ours.lzh"), 0);
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.name);
        EXPECT_EQ(readFile(dir_ / "out" / sample.name), sample.data);
    }
}

TEST_F(LzhPeerTest, JlhaArchivesExpand) {
    if (!fs::exists(kJlha)) GTEST_SKIP() << "jlha is not installed";
    std::string names;
    for (const Sample& sample : jlhaSamples()) {
        writeFile(dir_ / sample.name, sample.data);
        names += " " + sample.name;
    }
    // Archives every sample file into theirs.lzh. The method of each member is checked below.
    ASSERT_EQ(run(std::string(kJlha) + " ao5q theirs.lzh" + names + " > /dev/null"), 0);

    const auto members = readMembers(readFile(dir_ / "theirs.lzh"));
    const auto expected = jlhaSamples();
    // Members are expected in the order the names were passed.
    ASSERT_EQ(members.size(), expected.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        ASSERT_EQ(members[i].method, "-lh5-");
        ASSERT_EQ(members[i].originalSize, expected[i].data.size());
        Bytes packed;
        // Putting the original size in front of the body rebuilds our own stream format.
        putLittleEndian(packed, members[i].originalSize, 4);
        packed.insert(packed.end(), members[i].body.begin(), members[i].body.end());
        MemoryStream source(packed), dest;
        lzhExpand(source, dest, kLargestStoredLength);
        // dest.data() is a view, not a vector, so the contents are compared element by element.
        EXPECT_TRUE(std::ranges::equal(dest.data(), expected[i].data));
    }
}

}  // namespace
}  // namespace quillmark
