/*
 * Exercises StreamArchive, which writes the same bytes as THKStreams but takes compression and the
 * key per call through ArchiveSaveOptions, and reports a loaded archive's flags as an
 * ArchiveFormat instead of storing them. Names match without regard to Windows-1252 case and stay
 * sorted. A save writes two flag bytes, then the plain body of check bytes, entry count and
 * length-prefixed entries, compressed and enciphered as the options ask; an empty key means no
 * encipherment. Passing the reported flags back as options reproduces the loaded bytes.
 */
#include "archive/stream_archive.h"

#include <string>

#include <gtest/gtest.h>

#include "cipher/blowfish_stream.h"
#include "io/corrupt_file_error.h"
#include "io/memory_stream.h"

namespace quillmark {
namespace {

using namespace std::string_literals;

// Default options compress and carry no key.
std::string saved(const StreamArchive& archive, const ArchiveSaveOptions& options = {}) {
    MemoryStream out;
    archive.save(out, options);
    return std::string(out.view());
}

// No compression and no key, so both flag bytes are spaces and the body follows as written.
constexpr ArchiveSaveOptions kPlain = {.compress = false, .key = {}};

std::string held(const StreamArchive& archive, std::string_view name) {
    MemoryStream out;
    archive.copyStreamTo(name, &out);
    return std::string(out.view());
}

void add(StreamArchive& archive, std::string_view name, std::string_view data) {
    MemoryStream source(data);
    archive.addStream(name, &source);
}

// Returns which flags the loaded archive carried.
ArchiveFormat load(StreamArchive& archive, std::string_view bytes, std::string_view key = {}) {
    MemoryStream source(bytes);
    return archive.load(source, key);
}

TEST(StreamArchiveTest, DefaultsAfterConstruction) {
    const ArchiveSaveOptions options;
    EXPECT_TRUE(options.compress);
    EXPECT_TRUE(options.key.empty());
    StreamArchive archive;
    EXPECT_TRUE(archive.streamNames().empty());
    // Default options compress, so even an empty archive starts with '&' then ' '.
    EXPECT_EQ(saved(archive).substr(0, 2), "& ");
}

TEST(StreamArchiveTest, PlainArchivesHaveTheDocumentedBytes) {
    StreamArchive archive;
    // Two space flags, the check bytes and a zero count: 14 bytes.
    EXPECT_EQ(saved(archive, kPlain), "\x20\x20\1\2\3\4\5\6\7\x08\0\0\0\0"s);

    add(archive, "MEMO1", "abc");
    // Name length 5 as two bytes, "MEMO1", size 3 as four bytes, then "abc".
    EXPECT_EQ(saved(archive, kPlain), "\x20\x20\1\2\3\4\5\6\7\x08\1\0\0\0\5\0MEMO1\3\0\0\0abc"s);

    MemoryStream body;
    // savePlainBody writes the body alone, without flag bytes.
    archive.savePlainBody(body);
    EXPECT_EQ(body.view(), "\1\2\3\4\5\6\7\x08\1\0\0\0\5\0MEMO1\3\0\0\0abc"s);
}

TEST(StreamArchiveTest, SaveWritesAtTheDestinationsPosition) {
    StreamArchive archive;
    MemoryStream out("prefix");
    out.seek(6);
    archive.save(out, kPlain);
    // The archive is written at position 6, after "prefix", not over it.
    EXPECT_EQ(out.view(), "prefix\x20\x20\1\2\3\4\5\6\7\x08\0\0\0\0"s);
}

TEST(StreamArchiveTest, NamesAreOneEntryEachWithoutRegardToCaseAndSorted) {
    StreamArchive archive;
    add(archive, "NOTE", "first");
    add(archive, "note", "second");
    // The later add replaced the data but kept the first spelling.
    EXPECT_EQ(archive.streamNames(), (std::vector<std::string>{"NOTE"}));
    EXPECT_EQ(held(archive, "Note"), "second");

    add(archive, "b", "2");
    add(archive, "_x", "0");
    add(archive, "A", "1");
    add(archive, "\xC9t\xC9", "3");  // ÉtÉ
    add(archive, "\xE9T\xE9", "4");  // éTé: the same name
    add(archive, "\x8A", "5");       // Š
    add(archive, "\x9A", "6");       // š: the same name
    add(archive, "\xDF", "7");       // ß has no upper case
    EXPECT_EQ(archive.streamNames(),
              (std::vector<std::string>{"_x", "A", "b", "NOTE", "\x8A", "\xDF", "\xC9t\xC9"}));
    EXPECT_EQ(held(archive, "\xE9t\xE9"), "4");
    EXPECT_EQ(held(archive, "\x8A"), "6");

    // Written in that order, whatever the order of adding.
    const std::string bytes = saved(archive, kPlain);
    // Searching with the "\1\0" prefix finds one-byte names, not stray letters.
    EXPECT_LT(bytes.find("_x"), bytes.find("\1\0A"s));
    EXPECT_LT(bytes.find("\1\0A"s), bytes.find("\1\0b"s));
    EXPECT_LT(bytes.find("\1\0b"s), bytes.find("NOTE"));
}

TEST(StreamArchiveTest, CompareStreamNamesFoldsTheWindows1252Letters) {
    EXPECT_EQ(compareStreamNames("ABC", "abc"), 0);
    // Accented capitals lie 0x20 below their lower-case forms.
    EXPECT_EQ(compareStreamNames("\xC0\xDE", "\xE0\xFE"), 0);  // ÀÞ àþ
    EXPECT_EQ(compareStreamNames("\x9F", "\xFF"), 0);          // Ÿ ÿ
    EXPECT_EQ(compareStreamNames("\x8C\x8E", "\x9C\x9E"), 0);  // ŒŽ œž
    EXPECT_NE(compareStreamNames("\xD7", "\xF7"), 0);          // × ÷ are not letters
    EXPECT_LT(compareStreamNames("abc", "abcd"), 0);
    EXPECT_GT(compareStreamNames("b", "A"), 0);
    // 'z' (0x7A) sorts below à (0xE0), which only an unsigned byte comparison gives.
    EXPECT_LT(compareStreamNames("Z", "\xC0"), 0);
}

TEST(StreamArchiveTest, AddCopyRemoveEdgeCases) {
    StreamArchive archive;
    MemoryStream source("data");
    source.seek(2);  // copied whole, from its start
    archive.addStream("name", &source);
    EXPECT_EQ(held(archive, "name"), "data");

    // An empty name and a null source are both ignored.
    archive.addStream("", &source);
    archive.addStream("other", nullptr);
    EXPECT_EQ(archive.streamNames(), (std::vector<std::string>{"name"}));

    // Missing name: dest untouched but rewound; found: written at dest's position, not emptied.
    MemoryStream dest("xyz");
    // A missing name writes nothing but still rewinds dest to 0.
    archive.copyStreamTo("missing", &dest);
    EXPECT_EQ(dest.view(), "xyz");
    EXPECT_EQ(dest.position(), 0);
    dest.seek(1);
    // "data" overwrites from position 1, and dest is then rewound.
    archive.copyStreamTo("NAME", &dest);
    EXPECT_EQ(dest.view(), "xdata");
    EXPECT_EQ(dest.position(), 0);
    dest.seek(2);
    // An empty name leaves dest's position at 2, unlike an unknown name.
    archive.copyStreamTo("", &dest);
    EXPECT_EQ(dest.position(), 2);

    // Empty and unknown names do nothing; removal ignores case.
    archive.removeStream("");
    archive.removeStream("missing");
    EXPECT_EQ(archive.streamNames().size(), 1u);
    archive.removeStream("Name");
    EXPECT_TRUE(archive.streamNames().empty());

    add(archive, "a", "1");
    add(archive, "b", "2");
    archive.clearStreams();
    EXPECT_TRUE(archive.streamNames().empty());

    // An empty stream is held and written with size 0.
    add(archive, "empty", "");
    // The empty stream is written as name length, name, and a size of four zero bytes.
    EXPECT_EQ(saved(archive, kPlain), "\x20\x20\1\2\3\4\5\6\7\x08\1\0\0\0\5\0empty\0\0\0\0"s);
}

TEST(StreamArchiveTest, NamesLongerThan16BitsAreRefused) {
    StreamArchive archive;
    const std::string longest(0xFFFF, 'n');
    add(archive, longest, "ok");
    // 0xFFFF fits the two-byte length prefix; one byte more throws length_error and adds nothing.
    EXPECT_THROW(add(archive, longest + "n", "too long"), std::length_error);
    EXPECT_EQ(archive.streamNames().size(), 1u);

    // Written as its 16-bit length and its bytes, and read back whole.
    MemoryStream body;
    archive.savePlainBody(body);
    // 8 check bytes, 4 count bytes, 2 length bytes, 65535 name bytes, 4 size bytes and 2 data
    // bytes.
    EXPECT_EQ(body.size(), 8 + 4 + 2 + 0xFFFF + 4 + 2);
    // Offset 12 skips the check bytes and the count, reaching the name length.
    EXPECT_EQ(body.view().substr(12, 2), "\xFF\xFF"s);
    StreamArchive reader;
    // body sits at its end after the save; loadPlainBody reads from the start regardless.
    reader.loadPlainBody(body);
    EXPECT_EQ(reader.streamNames(), std::vector<std::string>{longest});
    EXPECT_EQ(held(reader, longest), "ok");
}

TEST(StreamArchiveTest, EncipheredRoundTripReportsTheFlags) {
    StreamArchive writer;
    add(writer, "MEMO1", "a message");
    add(writer, "other", std::string(1000, 'z'));
    const ArchiveSaveOptions options{.compress = false, .key = "password"};
    const std::string bytes = saved(writer, options);
    // Flags ' ' then '*': uncompressed, enciphered.
    EXPECT_EQ(bytes.substr(0, 2), "\x20\x2A");
    // After the flags the body fills a whole number of 8-byte blocks.
    EXPECT_EQ((bytes.size() - 2) % 8, 0u);
    EXPECT_EQ(bytes.find("MEMO1"), std::string::npos);

    StreamArchive reader;
    // The reported flags match the options used to save.
    EXPECT_EQ(load(reader, bytes, "password"),
              (ArchiveFormat{.compressed = false, .enciphered = true}));
    EXPECT_EQ(held(reader, "MEMO1"), "a message");
    EXPECT_EQ(held(reader, "other"), std::string(1000, 'z'));
    // The same options and key reproduce the bytes exactly.
    EXPECT_EQ(saved(reader, options), bytes);
}

TEST(StreamArchiveTest, CompressedArchivesRoundTripWithAndWithoutKey) {
    std::string message;
    for (int i = 0; i < 200; ++i)
        message += "A line of the hidden message, number " + std::to_string(i) + "\r\n";
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted);
        StreamArchive writer;
        add(writer, "MEMO1", message);
        add(writer, "Key.skey", "0123456789ABCDEF");
        // Compressed by default.
        const ArchiveSaveOptions options{.key = encrypted ? "password" : ""};
        const std::string bytes = saved(writer, options);
        EXPECT_EQ(bytes.substr(0, 2), encrypted ? "\x26\x2A" : "\x26\x20");
        // Two hundred near-identical lines compress below a quarter of their size.
        EXPECT_LT(bytes.size(), message.size() / 4);

        StreamArchive reader;
        // "password" is passed even when unenciphered; a plain body ignores the key.
        EXPECT_EQ(load(reader, bytes, "password"),
                  (ArchiveFormat{.compressed = true, .enciphered = encrypted}));
        EXPECT_EQ(held(reader, "MEMO1"), message);
        EXPECT_EQ(held(reader, "key.SKEY"), "0123456789ABCDEF");
        EXPECT_EQ(saved(reader, options), bytes);
    }
}

TEST(StreamArchiveTest, AnEmptyKeySavesUnenciphered) {
    StreamArchive archive;
    add(archive, "MEMO1", "abc");
    EXPECT_EQ(saved(archive, {.compress = false, .key = ""}),
              "\x20\x20\1\2\3\4\5\6\7\x08\1\0\0\0\5\0MEMO1\3\0\0\0abc"s);

    // A key of 256 characters has key length 0: the save fails and writes nothing.
    MemoryStream out("kept");
    out.seek(4);
    // The 256-character key is refused before anything is written, so out still reads "kept".
    EXPECT_THROW(archive.save(out, {.key = std::string(256, 'k')}), std::invalid_argument);
    EXPECT_EQ(out.view(), "kept");
}

TEST(StreamArchiveTest, APlainArchiveLoadsUnderAnyKeyAndReportsNoFlag) {
    const std::string plain = "\x20\x20\1\2\3\4\5\6\7\x08\1\0\0\0\5\0MEMO1\3\0\0\0abc"s;
    for (const std::string_view key : {"", "any key"}) {
        StreamArchive archive;
        // A plain archive reports neither flag, whatever key is passed.
        EXPECT_EQ(load(archive, plain, key), ArchiveFormat{});
        EXPECT_EQ(saved(archive, kPlain), plain);
    }

    // Any flag byte other than '&' and '*' counts as not set.
    StreamArchive archive;
    EXPECT_EQ(load(archive, "xy\1\2\3\4\5\6\7\x08\0\0\0\0"s, "key"), ArchiveFormat{});
}

TEST(StreamArchiveTest, LaterOfTwoEqualNamesWinsOnLoad) {
    StreamArchive archive;
    // Two entries, "A" holding "x" and then "a" holding "y".
    load(archive, "  \1\2\3\4\5\6\7\x08\2\0\0\0\1\0A\1\0\0\0x\1\0a\1\0\0\0y"s);
    // The first spelling stays, while the later data wins.
    EXPECT_EQ(archive.streamNames(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(held(archive, "a"), "y");
}

TEST(StreamArchiveTest, WeakKeyArchiveIsStoredPlainAndLoadsBack) {
    constexpr std::string_view weakKey = "weak50582";
    ASSERT_TRUE(hasWeakBlowfishKey(weakKey));
    StreamArchive writer;
    add(writer, "MEMO1", "abc");
    const std::string bytes = saved(writer, {.compress = false, .key = weakKey});
    // The '*' flag is written, yet the body bytes after it are plain.
    EXPECT_EQ(bytes, "\x20\x2A\1\2\3\4\5\6\7\x08\1\0\0\0\5\0MEMO1\3\0\0\0abc"s);

    StreamArchive reader;
    // The flag alone sets enciphered, though the body was stored plain.
    EXPECT_TRUE(load(reader, bytes, weakKey).enciphered);
    EXPECT_EQ(held(reader, "MEMO1"), "abc");

    // Any other key deciphers the plain body into noise.
    StreamArchive wrong;
    EXPECT_THROW(load(wrong, bytes, "weak50583"), CorruptFileError);
}

}  // namespace
}  // namespace quillmark
