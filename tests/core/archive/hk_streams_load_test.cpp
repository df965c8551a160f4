// Loading damaged archives and wrong keys: the error, and what the archive keeps.
#include "archive/hk_streams.h"

#include <gtest/gtest.h>

#include <string>

#include "cipher/blowfish.h"
#include "io/corrupt_file_error.h"
#include "lzh/lzh.h"
#include "io/memory_stream.h"

namespace quillmark {
namespace {

using namespace std::string_literals;

// The eight check bytes that open every plain body; a load that fails to find them in this order
// reports corruption before any entry is read.
const std::string kGood = "\1\2\3\4\5\6\7\x08"s;

// Copies a held stream out through GetStream; an unknown name writes nothing into the fresh
// stream, so the result is then "".
std::string held(const THKStreams& archive, std::string_view name) {
    MemoryStream out;
    archive.GetStream(name, &out);
    return std::string(out.view());
}

// An archive holding "old" under "KEEP", with settings a failed load must not change.
struct LoadFixture : testing::Test {
    // Restored by SetUp before each looped case, because a failure past the check bytes leaves the
    // set empty.
    THKStreams archive;
    // Counts OnCorrupt calls; each failing load is expected to raise it exactly once, so loops
    // reset it to 0 first.
    int corruptCalls = 0;

    void SetUp() override {
        MemoryStream old("old");
        archive.AddStream("KEEP", &old);
        archive.Compressed = true;
        archive.Encrypted = true;
        archive.Key = "current key";
        archive.OnCorrupt = [this](THKStreams&) { ++corruptCalls; };
    }

    // The inner catch checks the message and rethrows so EXPECT_THROW still sees the
    // CorruptFileError; afterwards OnCorrupt must have fired once, and Key, Compressed and
    // Encrypted must still hold their SetUp values.
    void expectCorrupt(std::string_view bytes, std::int64_t expandedLimit = kKeyFileExpandedLimit) {
        MemoryStream source(bytes);
        EXPECT_THROW(
            {
                try {
                    archive.LoadFromStream(source, expandedLimit);
                } catch (const CorruptFileError& e) {
                    EXPECT_STREQ(e.what(), "File is corrupt.");
                    throw;
                }
            },
            CorruptFileError);
        EXPECT_EQ(corruptCalls, 1);
        EXPECT_EQ(archive.Key, "current key");
        EXPECT_TRUE(archive.Compressed);
        EXPECT_TRUE(archive.Encrypted);
    }

    // The plain body saved enciphered under key, uncompressed.
    static std::string enciphered(std::string_view body, std::string_view key) {
        MemoryStream source(body);
        THKStreams writer;
        // LoadFromStreamNor takes the bare body with no flag bytes in front, so the save below
        // writes the same entries enciphered.
        writer.LoadFromStreamNor(source);
        writer.Compressed = false;
        writer.Encrypted = true;
        writer.Key = std::string(key);
        MemoryStream out;
        writer.SaveToStream(out);
        return std::string(out.view());
    }
};

TEST_F(LoadFixture, DamageBeforeTheCheckBytesMatchKeepsTheHeldSet) {
    // Each case fails at or before the check bytes: missing flag bytes, a truncated check
    // sequence, a last check byte of 9 instead of 8, or the eight bytes reversed.
    const std::string cases[] = {
        ""s,
        " "s,
        "  "s,
        "  \1\2\3\4\5\6\7"s,
        "  \1\2\3\4\5\6\7\x09\0\0\0\0"s,
        "  \x08\7\6\5\4\3\2\1\0\0\0\0"s,
    };
    for (const auto& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        corruptCalls = 0;
        expectCorrupt(bytes);
        // KEEP survives because corruption was found before any entry was read.
        EXPECT_EQ(held(archive, "KEEP"), "old");
    }
}

TEST_F(LoadFixture, DamageAfterTheCheckBytesLeavesNoHalfLoadedSet) {
    // Name length 1 as two bytes, name "A", size 1 as four bytes, then the data "x"; all lengths
    // are little-endian.
    const std::string entry = "\1\0A\1\0\0\0x"s;  // a sound first entry
    const std::string cases[] = {
        "  " + kGood,                                          // no entry count
        "  " + kGood + "\1\0\0"s,                              // short entry count
        "  " + kGood + "\xFF\xFF\xFF\xFF"s,                    // negative entry count
        "  " + kGood + "\xFF\xFF\xFF\x7F"s + entry,            // count beyond the entries
        "  " + kGood + "\2\0\0\0"s + entry + "\x05\0AB"s,      // name longer than the bytes
        "  " + kGood + "\2\0\0\0"s + entry + "\xFF\xFF"s,      // 65535-byte name, absent
        "  " + kGood + "\2\0\0\0"s + entry + "\1\0B\4\0\0\0xyz"s,        // data short by 1
        "  " + kGood + "\2\0\0\0"s + entry + "\1\0B\xFF\xFF\xFF\x7F"s,   // 2 GiB of data
        "  " + kGood + "\2\0\0\0"s + entry + "\1\0B\xFF\xFF\xFF\xFF"s,   // negative size
        "  " + kGood + "\2\0\0\0"s + entry + "\1\0B\0\0"s,               // short size
    };
    for (const auto& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        // A failure past the check bytes empties the set, so KEEP and the flags are put back
        // before each case.
        SetUp();
        corruptCalls = 0;
        expectCorrupt(bytes);
        // Not even the sound first entry survives a failure later in the body.
        EXPECT_TRUE(archive.StreamNames().empty());
    }
}

TEST_F(LoadFixture, WrongKeyIsCorruptAndKeepsKeyAndSet) {
    const std::string body = kGood + "\1\0\0\0\5\0MEMO1\3\0\0\0abc"s;
    // Saved under "right key" while the fixture holds "current key", so deciphering yields bytes
    // whose check bytes do not match.
    const std::string bytes = enciphered(body, "right key");
    expectCorrupt(bytes);
    EXPECT_EQ(held(archive, "KEEP"), "old");

    archive.Key = "right key";
    MemoryStream source(bytes);
    // The successful load replaces the set rather than adding to it, leaving MEMO1 alone.
    archive.LoadFromStream(source);
    EXPECT_EQ(held(archive, "MEMO1"), "abc");
    EXPECT_EQ(archive.StreamNames().size(), 1u);
}

TEST_F(LoadFixture, DecipheringFailuresAreCorrupt) {
    // A block whose deciphered trailer count (200) exceeds the data.
    std::vector<std::uint8_t> block{1, 2, 3, 4, 5, 6, 7, 200};
    Blowfish cipher;
    const std::string key = "current key";
    cipher.init({reinterpret_cast<const std::uint8_t*>(key.data()), key.size()});
    // Enciphered under the fixture's own key, the block deciphers cleanly and only its trailer
    // count can fail.
    cipher.ecbEncrypt(block);
    // The flags " *" mark an uncompressed, enciphered body.
    expectCorrupt(" *"s + std::string(block.begin(), block.end()));

    // A key of length 0 modulo 256.
    for (const std::string& badKey : {""s, std::string(256, 'k')}) {
        SetUp();
        // SetUp restores "current key" first; the failed load must then leave even this unusable
        // key in place.
        archive.Key = badKey;
        corruptCalls = 0;
        MemoryStream source(" *"s + kGood + "\0\0\0\0"s);
        EXPECT_THROW(archive.LoadFromStream(source), CorruptFileError);
        EXPECT_EQ(archive.Key, badKey);
        EXPECT_EQ(corruptCalls, 1);
    }
}

TEST_F(LoadFixture, DamagedCompressedBodyIsCorrupt) {
    THKStreams writer;
    MemoryStream message("a message that compresses, a message that compresses");
    writer.AddStream("MEMO1", &message);
    MemoryStream out;
    writer.SaveToStream(out);
    std::string bytes(out.view());
    // A default THKStreams saves compressed and unenciphered, so the flags are '&' then ' '.
    ASSERT_EQ(bytes.substr(0, 2), "& ");

    // The four bytes after the flags carry the expanded size: the second case claims 2 GiB with no
    // data behind it, and the fourth replaces the true size with 16 in front of the real
    // compressed data.
    const std::string cases[] = {
        "&"s,                                      // nothing after the flags
        "& \xFF\xFF\xFF\x7F"s,                     // 2 GiB promised by 4 bytes
        bytes.substr(0, bytes.size() / 2),          // cut short
        "& \x10\0\0\0"s + bytes.substr(6),          // expands to something else
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(testing::PrintToString(damaged));
        SetUp();
        corruptCalls = 0;
        expectCorrupt(damaged);
    }

    // An expanded body without the check bytes.
    MemoryStream notAnArchive("hello, hello, hello");
    MemoryStream packed;
    // lzhCompress produces a well-formed compressed stream, so expansion succeeds and only the
    // missing check bytes cause the failure.
    lzhCompress(notAnArchive, packed);
    SetUp();
    corruptCalls = 0;
    expectCorrupt("& "s + std::string(packed.view()));
    EXPECT_EQ(held(archive, "KEEP"), "old");
}

TEST_F(LoadFixture, BodiesBeyondTheExpandedLimitAreCorrupt) {
    constexpr std::int64_t kLimit = 4096;
    // Serialised archives whose plain body is 14 + 5 + 4 + n bytes ("MEMO1" holding n bytes).
    const auto saved = [](std::size_t n, bool compressed, bool encrypted) {
        THKStreams writer;
        MemoryStream data(std::string(n, 'a'));
        writer.AddStream("MEMO1", &data);
        writer.Compressed = compressed;
        writer.Encrypted = encrypted;
        writer.Key = "key";
        MemoryStream out;
        writer.SaveToStream(out);
        return std::string(out.view());
    };
    // 4096 - 23 = 4073 bytes of data make a plain body of exactly 4096 bytes, which is allowed;
    // one byte more exceeds the limit.
    const std::size_t fits = kLimit - 23;
    for (const bool compressed : {true, false}) {
        for (const bool encrypted : {true, false}) {
            SCOPED_TRACE(testing::Message() << "compressed " << compressed << ", enciphered " << encrypted);
            SetUp();
            corruptCalls = 0;
            expectCorrupt(saved(fits + 1, compressed, encrypted), kLimit);
            // The saves below use "key", but SetUp restored "current key" and a failed load keeps
            // it, so it is set here.
            archive.Key = "key";
            MemoryStream source(saved(fits, compressed, encrypted));
            // The limit is checked on the plain body in all four flag combinations, including a
            // body that is neither compressed nor enciphered.
            archive.LoadFromStream(source, kLimit);
            EXPECT_EQ(held(archive, "MEMO1").size(), fits);
        }
    }
    // Compressed noise far larger than anything of 4 KiB compresses to.
    SetUp();
    corruptCalls = 0;
    // The limit is passed explicitly, so this is measured against 4096 rather than
    // kKeyFileExpandedLimit.
    expectCorrupt("& "s + std::string(3 * kLimit, 'x'), kLimit);
}

TEST_F(LoadFixture, CheckGoodAndFoundCorrupt) {
    MemoryStream good(kGood + "tail");
    // CheckGood reads from the start, not from position 5, and leaves the position just past the
    // eight check bytes.
    good.seek(5);
    EXPECT_TRUE(archive.CheckGood(good));
    EXPECT_EQ(good.position(), 8);
    EXPECT_EQ(corruptCalls, 0);

    MemoryStream bad("\1\2\3\4\5\6\7\7"s);
    // Its last check byte is 7 rather than 8; the mismatch both throws and raises OnCorrupt.
    EXPECT_THROW(archive.CheckGood(bad), CorruptFileError);
    // FoundCorrupt both raises OnCorrupt and throws, bringing the count to 2.
    EXPECT_THROW(archive.FoundCorrupt(), CorruptFileError);
    EXPECT_EQ(corruptCalls, 2);
}

}  // namespace
}  // namespace quillmark
