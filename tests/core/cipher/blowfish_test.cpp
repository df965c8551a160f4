/*
 * Tests the Blowfish block cipher in two forms: a Blowfish object, and the process-wide blowfish
 * functions that share one installed schedule. Published single-block vectors are converted with
 * reverseHalves, because this cipher loads each 32-bit half little-endian. Other cases cover the
 * default table, the range of round counts, how many key bytes count, key length limits, starting
 * from a supplied box table, and CBC mode across split calls. Every test here that calls
 * blowfishInit ends with blowfishDone, which puts the default table back for the next test.
 */
#include "cipher/blowfish.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/hex_text.h"

namespace quillmark {
namespace {

// Decodes hex text to bytes. Each vector below decodes to 8 bytes, exactly one block.
std::vector<std::uint8_t> bytesOf(std::string_view hex) { return decodeHex(hex).bytes; }

// Published Blowfish works on big-endian halves; this cipher on little-endian ones.
std::vector<std::uint8_t> reverseHalves(std::vector<std::uint8_t> block) {
    // Reverses only the first two 4-byte halves, so the block must hold at least 8 bytes. Applying
    // it twice gives back the input.
    std::reverse(block.begin(), block.begin() + 4);
    std::reverse(block.begin() + 4, block.begin() + 8);
    return block;
}

// One ECB block: key, plaintext and ciphertext as 16 hex digits each.
struct PublishedVector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Eric Young's published test vectors (each confirmed with OpenSSL's bf-ecb).
constexpr PublishedVector kPublished[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
};

TEST(BlowfishTest, AgreesWithPublishedVectorsOnceEachHalfIsByteReversed) {
    for (const auto& v : kPublished) {
        SCOPED_TRACE(v.key);
        Blowfish cipher;
        // init returns true here, so none of these keys is reported weak.
        ASSERT_TRUE(cipher.init(bytesOf(v.key)));
        auto block = reverseHalves(bytesOf(v.plain));
        cipher.ecbEncrypt(block);
        EXPECT_EQ(block, reverseHalves(bytesOf(v.cipher)));
        cipher.ecbDecrypt(block);
        EXPECT_EQ(block, reverseHalves(bytesOf(v.plain)));

        // The process-wide schedule gives the same.
        ASSERT_TRUE(blowfishInit(bytesOf(v.key), nullptr, 16));
        // Each pass installs the vector's own key globally, replacing the previous pass's
        // schedule.
        auto global = reverseHalves(bytesOf(v.plain));
        blowfishEcbEncrypt(global);
        EXPECT_EQ(global, reverseHalves(bytesOf(v.cipher)));
        blowfishEcbDecrypt(global);
        EXPECT_EQ(global, reverseHalves(bytesOf(v.plain)));
    }
    blowfishDone();
}

TEST(BlowfishTest, DefaultTableStartsWithPiAndDoneRestoresIt) {
    // P holds at least 34 words: rounds plus 2, that is 18 words at 16 rounds and 34 at 32 rounds.
    EXPECT_EQ(kDefaultBlowfishBoxes.p[0], 0x243F6A88u);
    EXPECT_EQ(kDefaultBlowfishBoxes.p[17], 0x8979FB1Bu);
    EXPECT_EQ(kDefaultBlowfishBoxes.p[18], 0xB83ACB02u);
    EXPECT_EQ(kDefaultBlowfishBoxes.p[33], 0xBC4CEE16u);
    EXPECT_EQ(kDefaultBlowfishBoxes.s[0][0], 0xD1310BA6u);

    const std::array<std::uint8_t, 3> key{1, 2, 3};
    // A 32-round schedule installed globally changes P, and blowfishDone restores both P and S.
    blowfishInit(key, nullptr, 32);
    EXPECT_NE(blowfishBoxes()->p, kDefaultBlowfishBoxes.p);
    blowfishDone();
    EXPECT_EQ(blowfishBoxes()->p, kDefaultBlowfishBoxes.p);
    EXPECT_EQ(blowfishBoxes()->s, kDefaultBlowfishBoxes.s);
}

TEST(BlowfishTest, GeneratedTableMatchesPi) {
    // QUILLMARK_SOURCE_DIR comes from the build. The test passes when the script's --check run
    // exits with status 0.
    const std::string command = std::string("python3 ") + QUILLMARK_SOURCE_DIR +
                                "/tools/generate_blowfish_pi_table.py --check > /dev/null";
    // Skips when python3 cannot run, so a missing interpreter is not reported as a failure.
    if (std::system("python3 -c pass > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(BlowfishTest, RequestedRoundsAreBroughtIntoRange) {
    const std::array<std::uint8_t, 4> key{'k', 'e', 'y', '!'};
    // Requests outside 2 to 32 fall back to 16, and odd requests are rounded up: 3 becomes 4 and
    // 31 becomes 32, while 1 and 33 become 16.
    const struct {
        int requested;
        int rounds;
    } cases[] = {{0, 16}, {1, 16},  {33, 16}, {255, 16}, {2, 2},
                 {3, 4},  {31, 32}, {32, 32}, {16, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        Blowfish cipher;
        cipher.init(key, nullptr, static_cast<std::uint8_t>(c.requested));
        EXPECT_EQ(cipher.rounds(), c.rounds);
    }
}

TEST(BlowfishTest, EveryRoundCountDeciphersWhatItEnciphers) {
    const std::array<std::uint8_t, 5> key{'r', 'o', 'u', 'n', 'd'};
    std::vector<std::uint8_t> plain(64);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::vector<std::uint8_t>> ciphers;
    // Only even counts from 2 to 32 are tried, 16 schedules in all, since an odd request rounds up
    // to an even count already covered.
    for (int rounds = 2; rounds <= 32; rounds += 2) {
        SCOPED_TRACE(rounds);
        Blowfish cipher;
        cipher.init(key, nullptr, static_cast<std::uint8_t>(rounds));
        auto buffer = plain;
        cipher.ecbEncrypt(buffer);
        // Even two rounds must change the buffer.
        EXPECT_NE(buffer, plain);
        ciphers.push_back(buffer);
        cipher.ecbDecrypt(buffer);
        EXPECT_EQ(buffer, plain);
    }
    // Each number of rounds is a different cipher.
    for (std::size_t i = 1; i < ciphers.size(); ++i) EXPECT_NE(ciphers[i], ciphers[i - 1]);
}

TEST(BlowfishTest, OnlyWholeBlocksAreProcessed) {
    Blowfish cipher;
    cipher.init(bytesOf("0123456789ABCDEF"));
    // Twelve bytes hold one block and 4 left over. ECB changes only the first 8 and leaves the
    // tail as it was. A 7-byte buffer has no whole block, so neither direction changes it.
    std::vector<std::uint8_t> buffer(12, 0x5A);
    cipher.ecbEncrypt(buffer);
    EXPECT_NE(std::vector(buffer.begin(), buffer.begin() + 8), std::vector<std::uint8_t>(8, 0x5A));
    EXPECT_EQ(std::vector(buffer.begin() + 8, buffer.end()), std::vector<std::uint8_t>(4, 0x5A));

    std::vector<std::uint8_t> shortBuffer(7, 0x5A);
    cipher.ecbEncrypt(shortBuffer);
    cipher.ecbDecrypt(shortBuffer);
    EXPECT_EQ(shortBuffer, std::vector<std::uint8_t>(7, 0x5A));
}

TEST(BlowfishTest, KeyBytesBeyondThePArrayDoNotCount) {
    // 72 bytes fill exactly the 18 P words used at 16 rounds, so a 73rd byte changes nothing.
    std::vector<std::uint8_t> key(72);
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i + 1);
    auto longer = key;
    longer.push_back(0xEE);
    Blowfish a;
    Blowfish b;
    a.init(key);
    b.init(longer);
    EXPECT_EQ(a.boxes().p, b.boxes().p);
    EXPECT_EQ(a.boxes().s, b.boxes().s);

    // With 32 rounds the P-array takes 136 key bytes, so byte 73 matters.
    a.init(key, nullptr, 32);
    // At 32 rounds P has 34 words, so 136 key bytes are taken and byte 73 is among them.
    b.init(longer, nullptr, 32);
    EXPECT_NE(a.boxes().p, b.boxes().p);
}

TEST(BlowfishTest, KeyLengthOutsideOneTo255Throws) {
    Blowfish cipher;
    // Blowfish::init accepts 1 to 255 bytes. Unlike the stream functions, it rejects a 256-byte
    // key instead of reducing its length mod 256.
    EXPECT_THROW(cipher.init({}), std::invalid_argument);
    const std::vector<std::uint8_t> tooLong(256, 1);
    EXPECT_THROW(cipher.init(tooLong), std::invalid_argument);
    const std::vector<std::uint8_t> longest(255, 1);
    EXPECT_NO_THROW(cipher.init(longest));
}

TEST(BlowfishTest, StartsFromACallerSuppliedBoxTable) {
    const std::array<std::uint8_t, 2> first{'a', 'b'};
    const std::array<std::uint8_t, 2> second{'c', 'd'};
    Blowfish chained;
    chained.init(first);
    // The object's own table is passed as the starting point while init rewrites it. The result
    // must equal keying from a separate copy of that table.
    chained.init(second, &chained.boxes());  // keying on top of a keyed schedule

    Blowfish stepwise;
    stepwise.init(first);
    BlowfishBoxTable table = stepwise.boxes();
    Blowfish fromCopy;
    fromCopy.init(second, &table);
    EXPECT_EQ(chained.boxes().p, fromCopy.boxes().p);
    EXPECT_EQ(chained.boxes().s, fromCopy.boxes().s);

    // Keying the second key from the default table gives a different P, so the starting table does
    // matter.
    Blowfish plain;
    plain.init(second);
    EXPECT_NE(plain.boxes().p, fromCopy.boxes().p);
}

TEST(BlowfishTest, ChainedModeMatchesItsDefinitionAndContinuesAcrossCalls) {
    Blowfish cipher;
    cipher.init(bytesOf("FEDCBA9876543210"));
    std::vector<std::uint8_t> plain(40);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 13 + 1);
    const std::uint32_t ivLeft = 0x01234567;
    const std::uint32_t ivRight = 0x89ABCDEF;

    // By hand: each block XOR the previous ciphertext, then enciphered.
    std::vector<std::uint8_t> expected = plain;
    // The reference loop loads each half little-endian. Because i runs from 3 down to 0, byte 0
    // ends up in the low bits. l and r start as the IV and afterwards hold the previous
    // ciphertext, which is XORed into the next block.
    std::uint32_t l = ivLeft;
    std::uint32_t r = ivRight;
    for (std::size_t at = 0; at < expected.size(); at += 8) {
        std::uint32_t bl = 0;
        std::uint32_t br = 0;
        for (int i = 3; i >= 0; --i) {
            bl = bl << 8 | expected[at + i];
            br = br << 8 | expected[at + 4 + i];
        }
        l ^= bl;
        r ^= br;
        cipher.encryptBlock(l, r);
        // Stores the enciphered halves back low byte first, matching the load.
        for (int i = 0; i < 4; ++i) {
            expected[at + i] = static_cast<std::uint8_t>(l >> (8 * i));
            expected[at + 4 + i] = static_cast<std::uint8_t>(r >> (8 * i));
        }
    }

    auto buffer = plain;
    std::uint32_t left = ivLeft;
    std::uint32_t right = ivRight;
    // The buffer is split into 16 + 24 bytes across two calls. left and right come back holding
    // the last ciphertext block, so the second call continues the chain.
    cipher.cbcEncrypt(std::span(buffer).first(16), left, right);
    cipher.cbcEncrypt(std::span(buffer).subspan(16), left, right);
    EXPECT_EQ(buffer, expected);
    EXPECT_EQ(left, l);
    EXPECT_EQ(right, r);

    left = ivLeft;
    right = ivRight;
    // A different split (24 + 16) must still chain on decryption, and it too leaves the last
    // ciphertext block in left and right.
    cipher.cbcDecrypt(std::span(buffer).first(24), left, right);
    cipher.cbcDecrypt(std::span(buffer).subspan(24), left, right);
    EXPECT_EQ(buffer, plain);
    EXPECT_EQ(left, l);

    // The process-wide functions do the same.
    blowfishInit(bytesOf("FEDCBA9876543210"), nullptr, 16);
    // Single calls with the process-wide schedule must produce the same bytes.
    buffer = plain;
    left = ivLeft;
    right = ivRight;
    blowfishCbcEncrypt(buffer, left, right);
    EXPECT_EQ(buffer, expected);
    left = ivLeft;
    right = ivRight;
    blowfishCbcDecrypt(buffer, left, right);
    EXPECT_EQ(buffer, plain);
    blowfishDone();
}

}  // namespace
}  // namespace quillmark
