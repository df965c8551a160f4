/*
 * Exercises THKStreams, which holds named byte streams in memory and serialises them. Names are
 * matched without regard to Windows-1252 letter case and kept sorted: the first spelling added
 * stays, while later adds replace the data. A saved archive is two flag bytes, '&' for compressed
 * and '*' for enciphered, followed by the plain body: eight check bytes, a little-endian entry
 * count, and length-prefixed entries, transformed as the flags say. Loading copies the flags back
 * into Compressed and Encrypted, so the next save reproduces the same bytes; Key stays the
 * caller's unless OnAskForKey supplies one.
 */
#include "archive/hk_streams.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cipher/blowfish_stream.h"
#include "io/corrupt_file_error.h"
#include "io/memory_stream.h"

namespace quillmark {
namespace {

using namespace std::string_literals;

// Saves into a fresh stream and returns every byte written, flag bytes included.
std::string saved(const THKStreams& archive) {
    MemoryStream out;
    archive.SaveToStream(out);
    return std::string(out.view());
}

// An unknown name leaves the fresh stream empty, so the result is "".
std::string held(const THKStreams& archive, std::string_view name) {
    MemoryStream out;
    archive.GetStream(name, &out);
    return std::string(out.view());
}

void add(THKStreams& archive, std::string_view name, std::string_view data) {
    MemoryStream source(data);
    archive.AddStream(name, &source);
}

void load(THKStreams& archive, std::string_view bytes) {
    MemoryStream source(bytes);
    archive.LoadFromStream(source);
}

TEST(HKStreamsTest, DefaultsAfterConstruction) {
    THKStreams archive;
    // A new archive saves compressed and unenciphered, with an empty key.
    EXPECT_TRUE(archive.Compressed);
    EXPECT_FALSE(archive.Encrypted);
    EXPECT_TRUE(archive.Key.empty());
    EXPECT_TRUE(archive.StreamNames().empty());
}

TEST(HKStreamsTest, PlainArchivesHaveTheDocumentedBytes) {
    THKStreams archive;
    archive.Compressed = false;
    // An empty archive is 14 bytes: two space flags, the eight check bytes, and an entry count of
    // zero.
    EXPECT_EQ(saved(archive), "\x20\x20\1\2\3\4\5\6\7\x08\0\0\0\0"s);

    add(archive, "MEMO1", "abc");
    // The entry adds name length 5 as two bytes, "MEMO1", size 3 as four bytes, then "abc".
    EXPECT_EQ(saved(archive), "\x20\x20\1\2\3\4\5\6\7\x08\1\0\0\0\5\0MEMO1\3\0\0\0abc"s);

    MemoryStream body;
    // SaveToStreamNor writes the body alone, without the two flag bytes.
    archive.SaveToStreamNor(body);
    EXPECT_EQ(body.view(), "\1\2\3\4\5\6\7\x08\1\0\0\0\5\0MEMO1\3\0\0\0abc"s);
}

TEST(HKStreamsTest, SaveWritesAtTheDestinationsPosition) {
    THKStreams archive;
    archive.Compressed = false;
    MemoryStream out("prefix");
    out.seek(6);
    archive.SaveToStream(out);
    // The archive is written at the current position after "prefix", without rewinding or
    // truncating.
    EXPECT_EQ(out.view(), "prefix\x20\x20\1\2\3\4\5\6\7\x08\0\0\0\0"s);
}

TEST(HKStreamsTest, NamesAreOneEntryEachWithoutRegardToCaseAndSorted) {
    THKStreams archive;
    add(archive, "MEMO1", "first");
    add(archive, "memo1", "second");
    // The second add replaced the data but kept the spelling of the first.
    EXPECT_EQ(archive.StreamNames(), (std::vector<std::string>{"MEMO1"}));
    EXPECT_EQ(held(archive, "Memo1"), "second");

    add(archive, "b", "2");
    add(archive, "_x", "0");
    add(archive, "A", "1");
    add(archive, "\xC9t\xC9", "3");  // ÉtÉ
    add(archive, "\xE9T\xE9", "4");  // éTé: the same name
    add(archive, "\x8A", "5");       // Š
    add(archive, "\x9A", "6");       // š: the same name
    add(archive, "\xDF", "7");       // ß has no upper case
    // The order matches byte comparison after folding to lower case: '_' (0x5F) sorts before 'a'
    // (0x61) but would follow 'A' (0x41). 0x8A folds to 0x9A, 0xDF stays, and 0xC9 folds to 0xE9,
    // which places those three last in that order.
    EXPECT_EQ(archive.StreamNames(),
              (std::vector<std::string>{"_x", "A", "b", "MEMO1", "\x8A", "\xDF", "\xC9t\xC9"}));
    // The mixed-case lookup finds the entry whose data was replaced by the later "\xE9T\xE9" add.
    EXPECT_EQ(held(archive, "\xE9t\xE9"), "4");
    EXPECT_EQ(held(archive, "\x8A"), "6");

    // Written in that order, whatever the order of adding.
    archive.Compressed = false;
    const std::string bytes = saved(archive);
    // Each search includes the "\1\0" length prefix, so it matches the one-byte name rather than
    // that letter inside another entry.
    EXPECT_LT(bytes.find("_x"), bytes.find("\1\0A"s));
    EXPECT_LT(bytes.find("\1\0A"s), bytes.find("\1\0b"s));
    EXPECT_LT(bytes.find("\1\0b"s), bytes.find("MEMO1"));
}

TEST(HKStreamsTest, CompareStreamNamesFoldsTheWindows1252Letters) {
    EXPECT_EQ(compareStreamNames("ABC", "abc"), 0);
    // The ends of the accented range: each upper-case letter lies 0x20 below its lower-case form,
    // as in ASCII.
    EXPECT_EQ(compareStreamNames("\xC0\xDE", "\xE0\xFE"), 0);  // ÀÞ àþ
    // Ÿ at 0x9F pairs with ÿ at 0xFF, so this pair is not 0x20 apart.
    EXPECT_EQ(compareStreamNames("\x9F", "\xFF"), 0);          // Ÿ ÿ
    // Œ and Ž pair with œ and ž, which lie 0x10 higher.
    EXPECT_EQ(compareStreamNames("\x8C\x8E", "\x9C\x9E"), 0);  // ŒŽ œž
    // 0xD7 and 0xF7 are 0x20 apart like the letter pairs, yet they are not folded.
    EXPECT_NE(compareStreamNames("\xD7", "\xF7"), 0);          // × ÷ are not letters
    EXPECT_LT(compareStreamNames("abc", "abcd"), 0);
    EXPECT_GT(compareStreamNames("b", "A"), 0);
    // After folding, 'z' (0x7A) must sort below à (0xE0); a signed char comparison would put 0xE0
    // first, so bytes compare as unsigned.
    EXPECT_LT(compareStreamNames("Z", "\xC0"), 0);
}

TEST(HKStreamsTest, AddGetRemoveEdgeCases) {
    THKStreams archive;
    MemoryStream source("data");
    source.seek(2);  // copied whole, from its start
    archive.AddStream("name", &source);
    EXPECT_EQ(held(archive, "name"), "data");

    // An empty name and a null source are both ignored rather than stored.
    archive.AddStream("", &source);
    archive.AddStream("other", nullptr);
    EXPECT_EQ(archive.StreamNames(), (std::vector<std::string>{"name"}));

    // Missing name: dest untouched but rewound; found: written at dest's position, not emptied.
    MemoryStream dest("xyz");
    // A missing name writes nothing, yet dest is still rewound to 0.
    archive.GetStream("missing", &dest);
    EXPECT_EQ(dest.view(), "xyz");
    EXPECT_EQ(dest.position(), 0);
    dest.seek(1);
    // "data" overwrites "yz" from position 1 onward, and dest is rewound afterwards.
    archive.GetStream("NAME", &dest);
    EXPECT_EQ(dest.view(), "xdata");
    EXPECT_EQ(dest.position(), 0);
    dest.seek(2);
    // An empty name returns without rewinding, unlike an unknown name.
    archive.GetStream("", &dest);
    EXPECT_EQ(dest.position(), 2);

    // Removing an empty or unknown name does nothing; removal ignores case.
    archive.RemoveStream("");
    archive.RemoveStream("missing");
    EXPECT_EQ(archive.StreamNames().size(), 1u);
    archive.RemoveStream("Name");
    EXPECT_TRUE(archive.StreamNames().empty());

    add(archive, "a", "1");
    add(archive, "b", "2");
    archive.ClearStreams();
    EXPECT_TRUE(archive.StreamNames().empty());

    // An empty stream is held and written with size 0.
    add(archive, "empty", "");
    archive.Compressed = false;
    EXPECT_EQ(saved(archive), "\x20\x20\1\2\3\4\5\6\7\x08\1\0\0\0\5\0empty\0\0\0\0"s);
}

TEST(HKStreamsTest, NamesLongerThan16BitsAreRefused) {
    THKStreams archive;
    // 0xFFFF is the largest length a two-byte prefix holds; one byte more throws length_error, and
    // only the first name is stored.
    const std::string longest(0xFFFF, 'n');
    add(archive, longest, "ok");
    EXPECT_THROW(add(archive, longest + "n", "too long"), std::length_error);
    EXPECT_EQ(archive.StreamNames().size(), 1u);

    MemoryStream out;
    EXPECT_THROW(THKStreams::WriteStr(longest + "n", out), std::length_error);
    THKStreams::WriteStr(longest, out);
    // Two length bytes plus 65535 name bytes give 0x10001.
    EXPECT_EQ(out.size(), 0x10001);
    out.seek(0);
    // ReadStr reads the two-byte length and then that many bytes, returning the whole name.
    EXPECT_EQ(archive.ReadStr(out), longest);
}

TEST(HKStreamsTest, EncipheredRoundTripSetsKeyAndFlags) {
    THKStreams writer;
    writer.Compressed = false;
    writer.Encrypted = true;
    writer.Key = "password";
    add(writer, "MEMO1", "a message");
    add(writer, "other", std::string(1000, 'z'));
    const std::string bytes = saved(writer);
    // The flags are ' ' then '*': uncompressed, enciphered.
    EXPECT_EQ(bytes.substr(0, 2), "\x20\x2A");
    // After the flags the body fills a whole number of 8-byte cipher blocks.
    EXPECT_EQ((bytes.size() - 2) % 8, 0u);
    // No entry name appears in the enciphered bytes.
    EXPECT_EQ(bytes.find("MEMO1"), std::string::npos);

    THKStreams reader;
    reader.Key = "password";
    // The loaded flags, not the reader's own settings, decide Encrypted and Compressed.
    reader.Encrypted = false;
    load(reader, bytes);
    EXPECT_EQ(held(reader, "MEMO1"), "a message");
    EXPECT_EQ(held(reader, "other"), std::string(1000, 'z'));
    EXPECT_FALSE(reader.Compressed);
    EXPECT_TRUE(reader.Encrypted);
    // Saving again under the same key and flags yields identical bytes, so enciphering is
    // deterministic for a given key and body.
    EXPECT_EQ(saved(reader), bytes);  // the flags carry over to the next save
}

TEST(HKStreamsTest, CompressedArchivesRoundTripWithAndWithoutKey) {
    std::string message;
    for (int i = 0; i < 200; ++i) message += "A line of the hidden message, number " + std::to_string(i) + "\r\n";
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted);
        THKStreams writer;  // compressed by default
        writer.Encrypted = encrypted;
        writer.Key = "password";
        add(writer, "MEMO1", message);
        add(writer, "Key.skey", "0123456789ABCDEF");
        const std::string bytes = saved(writer);
        EXPECT_EQ(bytes.substr(0, 2), encrypted ? "\x26\x2A" : "\x26\x20");
        // Two hundred near-identical lines compress to under a quarter of their size.
        EXPECT_LT(bytes.size(), message.size() / 4);

        THKStreams reader;
        // Set false so that the load must turn it back on.
        reader.Compressed = false;
        reader.Key = "password";
        load(reader, bytes);
        EXPECT_EQ(held(reader, "MEMO1"), message);
        // The lookup ignores case, so "key.SKEY" finds "Key.skey".
        EXPECT_EQ(held(reader, "key.SKEY"), "0123456789ABCDEF");
        EXPECT_TRUE(reader.Compressed);
        EXPECT_EQ(reader.Encrypted, encrypted);
        EXPECT_EQ(saved(reader), bytes);
    }
}

TEST(HKStreamsTest, EncryptedWithoutKeySavesPlain) {
    THKStreams archive;
    archive.Compressed = false;
    archive.Encrypted = true;
    add(archive, "MEMO1", "abc");
    // With Encrypted set but Key empty, both flag bytes are spaces and the body is written plain.
    EXPECT_EQ(saved(archive), "\x20\x20\1\2\3\4\5\6\7\x08\1\0\0\0\5\0MEMO1\3\0\0\0abc"s);
}

TEST(HKStreamsTest, LoadingAPlainArchiveClearsTheFlagsForTheNextSave) {
    THKStreams archive;
    archive.Compressed = true;
    archive.Encrypted = true;
    archive.Key = "kept";
    load(archive, "\x20\x20\1\2\3\4\5\6\7\x08\1\0\0\0\5\0MEMO1\3\0\0\0abc"s);
    EXPECT_FALSE(archive.Compressed);
    EXPECT_FALSE(archive.Encrypted);
    // A plain load leaves Key alone while clearing both flags.
    EXPECT_EQ(archive.Key, "kept");
    EXPECT_EQ(saved(archive), "\x20\x20\1\2\3\4\5\6\7\x08\1\0\0\0\5\0MEMO1\3\0\0\0abc"s);

    // Any flag byte other than '&' and '*' counts as not set.
    load(archive, "xy\1\2\3\4\5\6\7\x08\0\0\0\0"s);
    EXPECT_FALSE(archive.Compressed);
    EXPECT_FALSE(archive.Encrypted);
}

TEST(HKStreamsTest, LaterOfTwoEqualNamesWinsOnLoad) {
    THKStreams archive;
    // Two entries, "A" holding "x" and then "a" holding "y".
    load(archive, "  \1\2\3\4\5\6\7\x08\2\0\0\0\1\0A\1\0\0\0x\1\0a\1\0\0\0y"s);
    // The first spelling is kept, while the later entry's data wins.
    EXPECT_EQ(archive.StreamNames(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(held(archive, "a"), "y");
}

TEST(HKStreamsTest, WeakKeyArchiveIsStoredPlainAndLoadsBack) {
    constexpr std::string_view weakKey = "weak50582";
    // Confirms the key counts as weak before relying on the plain storage below.
    ASSERT_TRUE(hasWeakBlowfishKey(weakKey));
    THKStreams writer;
    writer.Compressed = false;
    writer.Encrypted = true;
    writer.Key = std::string(weakKey);
    add(writer, "MEMO1", "abc");
    const std::string bytes = saved(writer);
    // The '*' flag is written, yet the body bytes after it are plain.
    EXPECT_EQ(bytes, "\x20\x2A\1\2\3\4\5\6\7\x08\1\0\0\0\5\0MEMO1\3\0\0\0abc"s);

    THKStreams reader;
    reader.Key = std::string(weakKey);
    load(reader, bytes);
    EXPECT_EQ(held(reader, "MEMO1"), "abc");
    // Encrypted follows the flag even though the body was not enciphered.
    EXPECT_TRUE(reader.Encrypted);

    // Any other key deciphers the plain body into noise.
    THKStreams wrong;
    wrong.Key = "weak50583";
    EXPECT_THROW(load(wrong, bytes), CorruptFileError);
}

TEST(HKStreamsTest, OnAskForKeySuppliesTheKeyAndBecomesKey) {
    THKStreams writer;
    writer.Compressed = false;
    writer.Encrypted = true;
    writer.Key = "asked";
    add(writer, "MEMO1", "abc");
    const std::string bytes = saved(writer);

    THKStreams reader;
    reader.Key = "not this one";
    int asked = 0;
    // The callback receives the archive itself, and its result is used instead of the current Key.
    reader.OnAskForKey = [&](THKStreams& sender) {
        EXPECT_EQ(&sender, &reader);
        ++asked;
        return std::string("asked");
    };
    load(reader, bytes);
    EXPECT_EQ(asked, 1);
    // The supplied key is also stored in Key for later saves.
    EXPECT_EQ(reader.Key, "asked");
    EXPECT_EQ(held(reader, "MEMO1"), "abc");

    // Not asked for a plain archive.
    load(reader, "  \1\2\3\4\5\6\7\x08\0\0\0\0"s);
    EXPECT_EQ(asked, 1);
}

TEST(HKStreamsTest, FilesRoundTripAndAFailedSaveLeavesTheFileAlone) {
    // The process id keeps concurrent runs from sharing one directory.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("quillmark-hk-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "archive.dat";

    THKStreams archive;
    archive.Compressed = false;
    archive.Encrypted = true;
    archive.Key = "file key";
    add(archive, "MEMO1", "on disk");
    archive.SaveToFile(path);

    THKStreams reader;
    reader.Key = "file key";
    reader.LoadFromFile(path);
    EXPECT_EQ(held(reader, "MEMO1"), "on disk");

    // A key of 256 characters has key length 0: the save fails and the file stays as it was.
    std::ifstream before(path, std::ios::binary);
    const std::string original{std::istreambuf_iterator<char>(before), {}};
    archive.Key = std::string(256, 'k');
    // invalid_argument is thrown while the existing file still holds its old bytes.
    EXPECT_THROW(archive.SaveToFile(path), std::invalid_argument);
    std::ifstream after(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), original);
    // Only archive.dat remains, so the failed save left no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    // A missing file raises std::system_error rather than CorruptFileError.
    EXPECT_THROW(reader.LoadFromFile(dir / "missing.dat"), std::system_error);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quillmark
