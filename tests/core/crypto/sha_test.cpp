/*
 * Tests ShaHasher in SHA-1 and SHA-0 variants against published vectors, python3's hashlib and
 * openssl, through each feeding path: hashBuffer, update in pieces, hashByte, hashString, hashFile
 * and hashStream. Each run follows init, feeding, finish, then hexDigest or copyDigest. The tests
 * also pin the digest before any run and show that init keeps the last digest. Temporary files go
 * under QUILLMARK_BINARY_DIR and are removed afterwards, and the block compression is checked in
 * its dispatched and portable forms.
 */
#include "crypto/sha.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "io/hex_text.h"
#include "io/memory_stream.h"

namespace quillmark {
namespace {

// Views the text's bytes without copying, so the text must outlive the span.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string digestOfBuffer(std::string_view text, ShaVariant type = ShaVariant::Sha1) {
    ShaHasher sha(type);
    sha.init();
    sha.hashBuffer(bytesOf(text));
    sha.finish();
    return sha.hexDigest();
}

std::string digestOfString(std::string_view text) {
    ShaHasher sha;
    sha.init();
    sha.hashString(text);
    sha.finish();
    return sha.hexDigest();
}

// Byte i is 7i + i/251 truncated to a char, so for i = 251 it is 1758 − 1536 = 222. The i/251 term
// keeps the pattern from repeating every 256 bytes.
std::string patternText(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i * 7 + i / 251);
    return text;
}

TEST(ShaTest, PublishedVectors) {
    EXPECT_EQ(digestOfBuffer("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(digestOfBuffer("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983E441C3BD26EBAAE4AA1F95129E5E54670F1");
    EXPECT_EQ(digestOfBuffer(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    // SHA-0 gives a different digest for the same input.
    EXPECT_EQ(digestOfBuffer("abc", ShaVariant::Sha0), "0164B8A914CD2A5E74C4F7FF082C4D97F1EDF880");
}

TEST(ShaTest, MillionAFedInUnevenPieces) {
    const std::string a(1'000'000, 'a');
    ShaHasher sha;
    sha.init();
    // Piece sizes that straddle block borders in every way.
    std::size_t done = 0;
    // Piece sizes cycle 1, 2, …, 200, 1, …; the last piece is clipped to what remains.
    for (std::size_t piece = 1; done < a.size(); piece = piece % 200 + 1) {
        const std::size_t n = std::min(piece, a.size() - done);
        sha.update(bytesOf(std::string_view(a).substr(done, n)));
        done += n;
    }
    sha.finish();
    EXPECT_EQ(sha.hexDigest(), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
}

TEST(ShaTest, HashByteMatchesHashBuffer) {
    const std::string text = patternText(300);
    ShaHasher sha;
    sha.init();
    for (char c : text) sha.hashByte(static_cast<std::uint8_t>(c));
    sha.finish();
    EXPECT_EQ(sha.hexDigest(), digestOfBuffer(text));
}

TEST(ShaTest, HashStringMatchesHashBufferAcrossPieceSize) {
    // Sizes around 2048 and its multiples exercise the borders between the pieces hashString
    // feeds.
    for (std::size_t size : {0, 1, 2047, 2048, 2049, 4096, 5000}) {
        const std::string text = patternText(size);
        EXPECT_EQ(digestOfString(text), digestOfBuffer(text)) << size;
    }
}

// Buffered lengths 55, 56 and 63 at Finish: one final block for 55, two for 56 and 63.
TEST(ShaTest, PaddingBoundariesMatchPythonHashlib) {
    for (std::size_t size : {55, 56, 63, 64, 119, 120}) {
        const std::string text(size, 'q');
        const std::string command = "python3 -c \"import hashlib;print(hashlib.sha1(b'q'*" +
                                    std::to_string(size) + ").hexdigest().upper())\"";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[64] = {};
        ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
        ::pclose(pipe);
        // Only the first 40 characters are used, which drops the newline python prints.
        EXPECT_EQ(digestOfBuffer(text), std::string(line, 40)) << size;
    }
}

TEST(ShaTest, RandomBuffersMatchOpenssl) {
    const auto dir = std::filesystem::path(QUILLMARK_BINARY_DIR) / "sha_test_peer";
    std::filesystem::create_directories(dir);
    // A fixed seed makes a failing size reproducible.
    std::mt19937 random(20261212);
    for (std::size_t size : {1, 63, 64, 65, 1000, 2048, 65537}) {
        std::string data(size, '\0');
        for (char& c : data) c = static_cast<char>(random());
        const auto path = dir / ("random_" + std::to_string(size));
        std::ofstream(path, std::ios::binary)
            .write(data.data(), static_cast<std::streamsize>(size));

        // With -r, openssl prints the lowercase digest first, so the first 40 characters are
        // uppercased to compare.
        const std::string command = "openssl dgst -sha1 -r '" + path.string() + "'";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[256] = {};
        ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
        // A nonzero exit status means openssl failed and the line cannot be trusted as a digest.
        ASSERT_EQ(::pclose(pipe), 0);
        std::string expected(line, 40);
        for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

        EXPECT_EQ(digestOfBuffer(data), expected) << size;
        ShaHasher sha;
        sha.init();
        sha.hashFile(path);
        sha.finish();
        EXPECT_EQ(sha.hexDigest(), expected) << "file " << size;
    }
    std::filesystem::remove_all(dir);
}

TEST(ShaTest, HashFileHashesEveryByteOnce) {
    const auto dir = std::filesystem::path(QUILLMARK_BINARY_DIR) / "sha_test_files";
    std::filesystem::create_directories(dir);
    // Sizes of zero and around 2048 and 4096 check that hashFile neither skips nor repeats bytes
    // at read borders.
    for (std::size_t size : {0, 2047, 2048, 4096, 4097}) {
        const std::string text = patternText(size);
        const auto path = dir / ("file_" + std::to_string(size));
        std::ofstream(path, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(size));
        ShaHasher sha;
        sha.init();
        sha.hashFile(path);
        sha.finish();
        EXPECT_EQ(sha.hexDigest(), digestOfBuffer(text)) << size;
    }
    std::filesystem::remove_all(dir);
}

TEST(ShaTest, HashFileMissingThrowsNamingFile) {
    ShaHasher sha;
    sha.init();
    try {
        sha.hashFile("/nonexistent/quillmark_sha_missing");
        FAIL() << "no exception";
    } catch (const std::system_error& error) {
        // The std::system_error message must name the missing file.
        EXPECT_NE(std::string(error.what()).find("quillmark_sha_missing"), std::string::npos);
    }
}

TEST(ShaTest, HashStreamStartsAtCurrentPosition) {
    const std::string text = patternText(5000);
    MemoryStream stream(text);
    stream.seek(10);
    ShaHasher sha;
    sha.init();
    sha.hashStream(stream);
    sha.finish();
    EXPECT_EQ(sha.hexDigest(), digestOfBuffer(std::string_view(text).substr(10)));
    // Hashing starts at the seek position 10 and reads to the end, leaving the position at 5000.
    EXPECT_EQ(stream.position(), 5000);
}

// Every read throws, so hashStream's error wrapping can be observed.
class FailingStream final : public Stream {
public:
    std::size_t read(std::span<std::uint8_t>) override { throw std::runtime_error("disk gone"); }
    void write(std::span<const std::uint8_t>) override {}
    std::int64_t size() const override { return 0; }
    std::int64_t position() const override { return 0; }
    void seek(std::int64_t) override {}
};

TEST(ShaTest, HashStreamFailureIsInvalidStreamObject) {
    FailingStream stream;
    ShaHasher sha;
    sha.init();
    try {
        sha.hashStream(stream);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        // The read error is rethrown as "Invalid Stream Object" with the original error nested as
        // its cause.
        EXPECT_STREQ(error.what(), "Invalid Stream Object");
        try {
            std::rethrow_if_nested(error);
            FAIL() << "cause not nested";
        } catch (const std::runtime_error& cause) {
            EXPECT_STREQ(cause.what(), "disk gone");
        }
    }
}

TEST(ShaTest, DigestLifecycle) {
    ShaHasher fresh;
    // Before any finish, the digest reads as 40 zeros, and the default variant is Sha1.
    EXPECT_EQ(fresh.hexDigest(), std::string(40, '0'));
    EXPECT_EQ(fresh.variant(), ShaVariant::Sha1);

    ShaHasher sha;
    sha.init();
    sha.hashString("abc");
    sha.finish();
    const std::string abc = sha.hexDigest();
    std::uint8_t digest[20];
    sha.copyDigest(digest);
    // copyDigest gives the same 20 bytes that hexDigest prints.
    EXPECT_EQ(encodeHex(digest), abc);

    // init restarts the working state and keeps the digest.
    sha.hashString("junk");
    sha.init();
    EXPECT_EQ(sha.hexDigest(), abc);
    sha.hashString("abc");
    sha.finish();
    EXPECT_EQ(sha.hexDigest(), abc);
}

TEST(ShaTest, CompressMatchesOneBlockByHand) {
    // "abc" padded into its single block: the compression alone gives the published digest.
    std::array<std::uint8_t, 64> block{};
    // Pads by hand: the three message bytes, the 0x80 end marker, and the length of 24 bits in the
    // last byte.
    block[0] = 'a';
    block[1] = 'b';
    block[2] = 'c';
    block[3] = 0x80;
    block[63] = 24;
    for (auto compress : {&shaCompress, &shaCompressPortable}) {
        // These are the SHA-1 starting words; one compression of the padded block must give the
        // "abc" digest.
        std::array<std::uint32_t, 5> state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476,
                                              0xC3D2E1F0};
        compress(state, block, ShaVariant::Sha1);
        EXPECT_EQ(state, (std::array<std::uint32_t, 5>{0xA9993E36, 0x4706816A, 0xBA3E2571,
                                                       0x7850C26C, 0x9CD0D89D}));
    }
}

// shaCompress may take the processor's SHA instructions; the plain path must agree with it on
// chained random blocks.
TEST(ShaTest, PortableCompressionAgreesWithDispatched) {
    std::mt19937 random(7);
    for (ShaVariant type : {ShaVariant::Sha1, ShaVariant::Sha0}) {
        // An arbitrary start state chained through 200 random blocks, so any difference between
        // the two paths carries into the final state.
        std::array<std::uint32_t, 5> fast = {1, 2, 3, 4, 5};
        std::array<std::uint32_t, 5> plain = fast;
        std::array<std::uint8_t, 64> block;
        for (int round = 0; round < 200; ++round) {
            for (auto& b : block) b = static_cast<std::uint8_t>(random());
            shaCompress(fast, block, type);
            shaCompressPortable(plain, block, type);
        }
        EXPECT_EQ(fast, plain);
    }
}

}  // namespace
}  // namespace quillmark
