/*
 * Tests the stream layer over Blowfish. encryptStream enciphers a MemoryStream's content in place
 * and adds a byte trailer, and decryptStream deciphers it and strips that trailer. Helpers build
 * repeatable data, view text as bytes, and decipher a stream with a bare Blowfish object so the
 * trailer can be inspected. The cases cover trailer layout, round trips whatever the stream
 * position, empty streams, how key length is reduced, malformed trailers, weak keys and agreement
 * with the openssl command. The weak-key case installs a process-wide schedule, so it must end
 * with blowfishDone for later tests to start from the default table.
 */
#include "cipher/blowfish_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cipher/blowfish.h"
#include "io/hex_text.h"
#include "io/memory_stream.h"

namespace quillmark {
namespace {

// Builds deterministic pseudo-random text. A linear congruential step updates the state for each
// character, and the character takes the state's bits from 16 upward, cut to 8 by the cast. The
// same size and seed always give the same text, so failures repeat, and tests vary the seed to get
// unrelated texts of one size.
std::string patterned(std::size_t size, unsigned seed = 1) {
    std::string text(size, '\0');
    unsigned state = seed;
    for (auto& c : text) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return text;
}

// Reinterprets the characters as unsigned bytes without copying, so the span is valid only while
// the viewed text lives.
std::span<const std::uint8_t> bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Deciphers a whole buffer without removing the trailer.
std::vector<std::uint8_t> rawDecipher(const MemoryStream& stream, std::string_view key) {
    // Copies the stream's bytes and deciphers every whole block in ECB mode with a fresh schedule,
    // so the filler bytes and the count byte stay visible to the test.
    std::vector<std::uint8_t> plain(stream.data().begin(), stream.data().end());
    Blowfish cipher;
    cipher.init(bytes(key));
    cipher.ecbDecrypt(plain);
    return plain;
}

// Found by trying keys: its schedule puts two equal words in one S-box.
constexpr std::string_view kWeakKey = "weak50582";

TEST(BlowfishStreamTest, TrailerFillsTheLastBlockWithItsCount) {
    // Each case gives the plain size, the enciphered size and the expected last byte. The last
    // byte counts the filler bytes of value 1 that sit between the data and itself, and in these
    // cases it runs from 1 to 8. For example, 6 bytes get 1 filler plus the count, making 8. Seven
    // bytes would leave no room for filler, so a whole extra block is used and the count is 8: 7 +
    // 8 + 1 = 16. 100 bytes get 3 fillers: 100 + 3 + 1 = 104.
    const struct {
        std::size_t size;
        std::size_t enciphered;
        std::uint8_t count;
    } cases[] = {{1, 8, 6},   {6, 8, 1},   {7, 16, 8},   {8, 16, 7},
                 {15, 24, 8}, {16, 24, 7}, {100, 104, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string data = patterned(c.size);
        MemoryStream stream(data);
        encryptStream(stream, "password");
        // ASSERT rather than EXPECT, because the iterator arithmetic below needs the deciphered
        // buffer to be at least size bytes long.
        ASSERT_EQ(stream.size(), static_cast<std::int64_t>(c.enciphered));

        const auto plain = rawDecipher(stream, "password");
        EXPECT_EQ(std::string(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(c.size)),
                  data);
        EXPECT_EQ(plain.back(), c.count);
        // Every byte strictly between the data and the count byte must be filler of value 1.
        EXPECT_TRUE(std::all_of(plain.begin() + static_cast<std::ptrdiff_t>(c.size),
                                plain.end() - 1, [](std::uint8_t b) { return b == 1; }));
    }
}

TEST(BlowfishStreamTest, RoundTripsEverySizeWhateverThePosition) {
    // Keys of 1, 6, 72 and 200 bytes. 200 exceeds the 72 bytes that a 16-round P-array takes.
    const std::string keys[] = {"k", "secret", std::string(72, 'x'), patterned(200, 9)};
    for (const auto& key : keys) {
        for (std::size_t size : {1, 2, 7, 8, 9, 15, 16, 17, 63, 64, 65, 1000, 4099}) {
            SCOPED_TRACE(testing::Message() << "key " << key.size() << " size " << size);
            const std::string data = patterned(size, static_cast<unsigned>(size));
            MemoryStream stream(data);
            // The position is moved before each call: encryption starts from the middle and
            // decryption from byte 3. The full text still comes back, so both calls work on the
            // whole stream.
            stream.seek(static_cast<std::int64_t>(size / 2));
            encryptStream(stream, key);
            // Only the first size bytes are compared, because the enciphered stream is longer by
            // its trailer.
            EXPECT_NE(stream.view().substr(0, size), data);
            stream.seek(3);
            decryptStream(stream, key);
            EXPECT_EQ(stream.view(), data);
        }
    }
}

// An empty stream stays empty for every key, even the empty key, which is rejected on a non-empty
// stream. So with an empty stream the key is never rejected.
TEST(BlowfishStreamTest, EmptyStreamStaysEmptyWhateverTheKey) {
    for (const std::string& key : {std::string(), std::string("key"), std::string(256, 'k')}) {
        MemoryStream stream;
        EXPECT_NO_THROW(encryptStream(stream, key));
        EXPECT_EQ(stream.size(), 0);
        EXPECT_NO_THROW(decryptStream(stream, key));
        EXPECT_EQ(stream.size(), 0);
    }
}

TEST(BlowfishStreamTest, KeyLengthIsTakenModulo256AndCutAt72) {
    const std::string data = patterned(50);
    const std::string longKey = patterned(300, 5);
    // Two reductions apply in turn. The length is first taken mod 256, so a 300-byte key acts like
    // its first 44 bytes. Then only 72 bytes count, so a 100-byte key acts like its first 72.
    const struct {
        std::string key;
        std::string sameAs;
    } cases[] = {
        {longKey, longKey.substr(0, 44)},                 // 300 mod 256
        {longKey.substr(0, 100), longKey.substr(0, 72)},  // 18 words of P take 72 bytes
    };
    for (const auto& c : cases) {
        MemoryStream a(data);
        MemoryStream b(data);
        encryptStream(a, c.key);
        encryptStream(b, c.sameAs);
        EXPECT_EQ(a.view(), b.view());
        // Deciphering with the equivalent key restores the data, so the two keys can stand in for
        // each other in both directions.
        decryptStream(a, c.sameAs);
        EXPECT_EQ(a.view(), data);
    }
    // Byte 72 still counts: keys of 72 and 71 bytes give different output.
    MemoryStream a(data);
    MemoryStream b(data);
    encryptStream(a, longKey.substr(0, 72));
    encryptStream(b, longKey.substr(0, 71));
    EXPECT_NE(a.view(), b.view());
}

TEST(BlowfishStreamTest, KeyLengthMultipleOf256Throws) {
    // Lengths 0, 256 and 512 all reduce to 0 mod 256. Both directions and the weak-key check
    // reject them, and the stream is left untouched when the call throws.
    for (const std::string& key : {std::string(), std::string(256, 'a'), std::string(512, 'b')}) {
        MemoryStream stream("data");
        EXPECT_THROW(encryptStream(stream, key), std::invalid_argument);
        EXPECT_THROW(decryptStream(stream, key), std::invalid_argument);
        EXPECT_EQ(stream.view(), "data");
        EXPECT_THROW(hasWeakBlowfishKey(key), std::invalid_argument);
    }
}

TEST(BlowfishStreamTest, TrailerCountLargerThanTheDataThrows) {
    // One block whose deciphered last byte claims 200 filler bytes.
    std::vector<std::uint8_t> block{1, 2, 3, 4, 5, 6, 7, 200};
    // The bare cipher builds a block whose deciphered last byte is the chosen count. A count of
    // 200 exceeds the 7 bytes before it, while a count of 7 with 7 bytes before it removes the
    // whole block.
    Blowfish cipher;
    cipher.init(bytes("key"));
    cipher.ecbEncrypt(block);
    MemoryStream stream(block);
    EXPECT_THROW(decryptStream(stream, "key"), std::length_error);

    // A count that leaves nothing is fine.
    std::vector<std::uint8_t> all{1, 1, 1, 1, 1, 1, 1, 7};
    // The same schedule enciphers the second block, so init is not needed again.
    cipher.ecbEncrypt(all);
    MemoryStream empty(all);
    decryptStream(empty, "key");
    EXPECT_EQ(empty.size(), 0);
}

TEST(BlowfishStreamTest, PartialLastBlockIsLeftAndItsLastByteCounts) {
    // 8 enciphered bytes then 4 plain ones; the last plain byte (2) is the count.
    std::vector<std::uint8_t> data{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    Blowfish cipher;
    cipher.init(bytes("key"));
    cipher.ecbEncrypt(data);
    // The four trailing bytes do not form a block, so they stay plain and the last of them is read
    // as the count. 12 bytes minus 2 filler minus the count byte leaves 9: the deciphered block
    // plus the first 9. The filler values themselves are not checked here.
    data.insert(data.end(), {9, 9, 9, 2});
    MemoryStream stream(data);
    decryptStream(stream, "key");
    EXPECT_EQ(stream.view(), std::string_view("abcdefgh\x09", 9));
}

TEST(BlowfishStreamTest, WeakKeyLeavesTheStreamPlainBothWays) {
    // A key one character away and an ordinary key are not weak, so the check depends on the exact
    // key.
    ASSERT_TRUE(hasWeakBlowfishKey(kWeakKey));
    EXPECT_FALSE(hasWeakBlowfishKey("weak50581"));
    EXPECT_FALSE(hasWeakBlowfishKey("password"));

    // With a weak key both calls leave the stream unchanged instead of throwing.
    MemoryStream stream("message");
    encryptStream(stream, kWeakKey);
    EXPECT_EQ(stream.view(), "message");
    decryptStream(stream, kWeakKey);
    EXPECT_EQ(stream.view(), "message");

    // The process-wide schedule reports the same key as weak, and still installs it.
    EXPECT_FALSE(blowfishInit(bytes(kWeakKey), nullptr, 16));
    // blowfishInit returns false for the weak key, yet it still replaces the process-wide P-array.
    EXPECT_NE(blowfishBoxes()->p, kDefaultBlowfishBoxes.p);
    // Restores the default table so later tests start from it.
    blowfishDone();
}

// The same bytes enciphered by OpenSSL's bf-ecb (published byte order), run as a program.
TEST(BlowfishStreamTest, AgreesWithOpenSslOnceEachHalfIsByteReversed) {
    // Skips unless the openssl command runs, since the shell's exit status is nonzero when it is
    // missing.
    if (std::system("openssl version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl";
    // A directory per process, so concurrent runs do not share files. It is removed before the
    // skip and after the output is read.
    const auto dir =
        std::filesystem::temp_directory_path() / ("quillmark-bf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string key = "Sixteen byte key";  // OpenSSL's bf-ecb key length
    // 1001 bytes plus 6 filler and the count make 1008, a multiple of both 8 and 4, so the word
    // reversals below never run past the end.
    const std::string data = patterned(1001, 77);

    MemoryStream ours(data);
    encryptStream(ours, key);
    std::string plain(ours.view());
    Blowfish cipher;
    cipher.init(bytes(key));
    // Recovers the padded plaintext, trailer included. OpenSSL must encipher exactly this with
    // -nopad to produce the same blocks.
    cipher.ecbDecrypt({reinterpret_cast<std::uint8_t*>(plain.data()), plain.size()});
    // Puts each 32-bit word into big-endian order, the byte order OpenSSL uses.
    for (std::size_t at = 0; at < plain.size(); at += 4)
        std::reverse(plain.begin() + static_cast<std::ptrdiff_t>(at),
                     plain.begin() + static_cast<std::ptrdiff_t>(at + 4));
    // The temporary ofstream is closed at the end of this statement, so the file is complete
    // before openssl reads it.
    std::ofstream(dir / "in", std::ios::binary) << plain;

    // The key goes in as hex through -K. ECB needs no IV, and -nopad stops OpenSSL from adding its
    // own padding.
    const std::string command = "openssl enc -bf-ecb -nopad -K " + encodeHex(key) + " -in " +
                                (dir / "in").string() + " -out " + (dir / "out").string();
    int status = std::system((command + " 2>/dev/null").c_str());
    if (status != 0)  // OpenSSL 3 keeps Blowfish in its legacy provider
        status = std::system((command + " -provider legacy -provider default").c_str());
    if (status != 0) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "openssl has no Blowfish";
    }
    std::ifstream in(dir / "out", std::ios::binary);
    std::string theirs{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove_all(dir);
    // Turns OpenSSL's words back into this cipher's byte order before comparing.
    for (std::size_t at = 0; at < theirs.size(); at += 4)
        std::reverse(theirs.begin() + static_cast<std::ptrdiff_t>(at),
                     theirs.begin() + static_cast<std::ptrdiff_t>(at + 4));
    // Comparing in hex on both sides makes a mismatch readable in the failure message.
    EXPECT_EQ(encodeHex(theirs), encodeHex(ours.view()));
}

}  // namespace
}  // namespace quillmark
