// Loading damaged archives and wrong keys: the error, and what the archive keeps.
#include <string>

#include <gtest/gtest.h>

#include "archive/stream_archive.h"
#include "cipher/blowfish.h"
#include "io/corrupt_file_error.h"
#include "io/memory_stream.h"
#include "lzh/lzh.h"

namespace quillmark {
namespace {

using namespace std::string_literals;

// The eight check bytes every plain body must begin with.
const std::string kGood = "\1\2\3\4\5\6\7\x08"s;

// Copies a held stream out; an unknown name leaves the result "".
std::string held(const StreamArchive& archive, std::string_view name) {
    MemoryStream out;
    archive.copyStreamTo(name, &out);
    return std::string(out.view());
}

// An archive holding "old" under "KEEP", loading under kKey.
struct StreamArchiveLoadTest : testing::Test {
    // Passed to every load by default; StreamArchive stores no key or flags, so a failure only
    // needs checking for the message and the set.
    static constexpr std::string_view kKey = "current key";
    StreamArchive archive;

    void SetUp() override {
        // Clearing first lets SetUp run again inside loops and always leaves exactly KEEP.
        archive.clearStreams();
        MemoryStream old("old");
        archive.addStream("KEEP", &old);
    }

    // key defaults to kKey; the inner catch checks the message and rethrows so EXPECT_THROW still
    // sees the exception.
    void expectCorrupt(std::string_view bytes, std::int64_t expandedLimit = kKeyFileExpandedLimit,
                       std::string_view key = kKey) {
        MemoryStream source(bytes);
        EXPECT_THROW(
            {
                try {
                    archive.load(source, key, expandedLimit);
                } catch (const CorruptFileError& e) {
                    EXPECT_STREQ(e.what(), "File is corrupt.");
                    throw;
                }
            },
            CorruptFileError);
    }

    // The plain body saved enciphered under key, uncompressed.
    static std::string enciphered(std::string_view body, std::string_view key) {
        MemoryStream source(body);
        StreamArchive writer;
        // loadPlainBody fills the writer from bare body bytes with no flag bytes in front.
        writer.loadPlainBody(source);
        MemoryStream out;
        // No compression and a non-empty key give the flags " *".
        writer.save(out, {.compress = false, .key = key});
        return std::string(out.view());
    }
};

TEST_F(StreamArchiveLoadTest, DamageBeforeTheCheckBytesMatchKeepsTheHeldSet) {
    const std::string cases[] = {
        ""s,
        " "s,
        "  "s,
        "  \1\2\3\4\5\6\7"s,
        "  \1\2\3\4\5\6\7\x09\0\0\0\0"s,
        "  \x08\7\6\5\4\3\2\1\0\0\0\0"s,
    };
    // Each case fails at or before the check bytes, so nothing is replaced.
    for (const auto& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        expectCorrupt(bytes);
        EXPECT_EQ(held(archive, "KEEP"), "old");
    }
}

TEST_F(StreamArchiveLoadTest, DamageAfterTheCheckBytesLeavesNoHalfLoadedSet) {
    // Name length 1, name "A", size 1, data "x"; lengths are little-endian.
    const std::string entry = "\1\0A\1\0\0\0x"s;  // a sound first entry
    const std::string cases[] = {
        "  " + kGood,                                              // no entry count
        "  " + kGood + "\1\0\0"s,                                  // short entry count
        "  " + kGood + "\xFF\xFF\xFF\xFF"s,                        // negative entry count
        "  " + kGood + "\xFF\xFF\xFF\x7F"s + entry,                // count beyond the entries
        "  " + kGood + "\2\0\0\0"s + entry + "\x05\0AB"s,          // name longer than the bytes
        "  " + kGood + "\2\0\0\0"s + entry + "\xFF\xFF"s,          // 65535-byte name, absent
        "  " + kGood + "\2\0\0\0"s + entry + "\1\0B\4\0\0\0xyz"s,  // data short by 1
        "  " + kGood + "\2\0\0\0"s + entry + "\1\0B\xFF\xFF\xFF\x7F"s,  // 2 GiB of data
        "  " + kGood + "\2\0\0\0"s + entry + "\1\0B\xFF\xFF\xFF\xFF"s,  // negative size
        "  " + kGood + "\2\0\0\0"s + entry + "\1\0B\0\0"s,              // short size
    };
    for (const auto& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        // A failure past the check bytes empties the set, so KEEP is put back before each case.
        SetUp();
        expectCorrupt(bytes);
        // Not even the sound first entry survives.
        EXPECT_TRUE(archive.streamNames().empty());
    }
}

TEST_F(StreamArchiveLoadTest, WrongKeyIsCorruptAndKeepsTheSet) {
    const std::string body = kGood + "\1\0\0\0\5\0MEMO1\3\0\0\0abc"s;
    const std::string bytes = enciphered(body, "right key");
    // kKey deciphers the body into bytes whose check bytes do not match.
    expectCorrupt(bytes);
    EXPECT_EQ(held(archive, "KEEP"), "old");

    MemoryStream source(bytes);
    // The right key replaces the whole set, leaving only MEMO1.
    archive.load(source, "right key");
    EXPECT_EQ(held(archive, "MEMO1"), "abc");
    EXPECT_EQ(archive.streamNames().size(), 1u);
}

TEST_F(StreamArchiveLoadTest, DecipheringFailuresAreCorrupt) {
    // A block whose deciphered trailer count (200) exceeds the data.
    std::vector<std::uint8_t> block{1, 2, 3, 4, 5, 6, 7, 200};
    Blowfish cipher;
    const std::string key(kKey);
    cipher.init({reinterpret_cast<const std::uint8_t*>(key.data()), key.size()});
    // Enciphered under kKey, which expectCorrupt loads with, so the block deciphers and only its
    // trailer count fails.
    cipher.ecbEncrypt(block);
    expectCorrupt(" *"s + std::string(block.begin(), block.end()));

    // A key of length 0 modulo 256.
    for (const std::string& badKey : {""s, std::string(256, 'k')}) {
        SetUp();
        // Here the bad key is passed to the load, and the held set must still survive.
        expectCorrupt(" *"s + kGood + "\0\0\0\0"s, kKeyFileExpandedLimit, badKey);
        EXPECT_EQ(held(archive, "KEEP"), "old");
    }
}

TEST_F(StreamArchiveLoadTest, DamagedCompressedBodyIsCorrupt) {
    StreamArchive writer;
    MemoryStream message("a message that compresses, a message that compresses");
    writer.addStream("MEMO1", &message);
    MemoryStream out;
    writer.save(out);
    std::string bytes(out.view());
    // Default options compress without a key, so the flags are '&' then ' '.
    ASSERT_EQ(bytes.substr(0, 2), "& ");

    // The four bytes after the flags carry the expanded size, so the fourth case gives 16 in front
    // of the real compressed data.
    const std::string cases[] = {
        "&"s,                               // nothing after the flags
        "& \xFF\xFF\xFF\x7F"s,              // 2 GiB promised by 4 bytes
        bytes.substr(0, bytes.size() / 2),  // cut short
        "& \x10\0\0\0"s + bytes.substr(6),  // expands to something else
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(testing::PrintToString(damaged));
        SetUp();
        expectCorrupt(damaged);
    }

    // An expanded body without the check bytes.
    MemoryStream notAnArchive("hello, hello, hello");
    MemoryStream packed;
    // A well-formed compressed stream, so only the missing check bytes can fail.
    lzhCompress(notAnArchive, packed);
    SetUp();
    expectCorrupt("& "s + std::string(packed.view()));
    EXPECT_EQ(held(archive, "KEEP"), "old");
}

TEST_F(StreamArchiveLoadTest, BodiesBeyondTheExpandedLimitAreCorrupt) {
    constexpr std::int64_t kLimit = 4096;
    // Serialised archives whose plain body is 14 + 5 + 4 + n bytes ("MEMO1" holding n bytes).
    const auto saved = [](std::size_t n, bool compressed, bool encrypted) {
        StreamArchive writer;
        MemoryStream data(std::string(n, 'a'));
        writer.addStream("MEMO1", &data);
        MemoryStream out;
        // An empty key saves unenciphered.
        writer.save(out, {.compress = compressed, .key = encrypted ? "key" : ""});
        return std::string(out.view());
    };
    // 4096 - 23 = 4073 data bytes make a plain body of exactly 4096 bytes, the largest that loads.
    const std::size_t fits = kLimit - 23;
    for (const bool compressed : {true, false}) {
        for (const bool encrypted : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "compressed " << compressed << ", enciphered " << encrypted);
            SetUp();
            // "key" is passed even for unenciphered input, because a plain archive loads under any
            // key.
            expectCorrupt(saved(fits + 1, compressed, encrypted), kLimit, "key");
            MemoryStream source(saved(fits, compressed, encrypted));
            archive.load(source, "key", kLimit);
            EXPECT_EQ(held(archive, "MEMO1").size(), fits);
        }
    }
    // Compressed noise far larger than anything of 4 KiB compresses to.
    SetUp();
    // Loaded under kKey with the limit passed explicitly, so the failure is measured against 4096.
    expectCorrupt("& "s + std::string(3 * kLimit, 'x'), kLimit);
}

TEST_F(StreamArchiveLoadTest, APlainBodyIsReadFromItsStartWhateverThePosition) {
    MemoryStream good(kGood + "\1\0\0\0\1\0A\1\0\0\0x"s);
    // loadPlainBody ignores position 5 and reads from the start.
    good.seek(5);
    archive.loadPlainBody(good);
    EXPECT_EQ(archive.streamNames(), std::vector<std::string>{"A"});

    SetUp();
    MemoryStream bad("\1\2\3\4\5\6\7\7\0\0\0\0"s);
    // The last check byte is 7, not 8; the failure keeps KEEP.
    EXPECT_THROW(archive.loadPlainBody(bad), CorruptFileError);
    EXPECT_EQ(held(archive, "KEEP"), "old");
}

}  // namespace
}  // namespace quillmark
