/*
 * Tests the key-file text format: text placed in an archive as stream MEMO1, saved under a key and
 * written as hexadecimal that starts with 262A. encodeKeyText and decodeKeyText convert in memory,
 * saveKeyFile and loadKeyFile add the file and its size limits, and splitKeyLines and joinKeyLines
 * handle the line lists inside. Decoding answers nullopt for anything it cannot read.
 */
#include "keys/key_text.h"

#include <sys/stat.h>

#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "archive/stream_archive.h"
#include "io/hex_text.h"
#include "io/memory_stream.h"
#include "jpeg_fixtures.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

constexpr std::string_view kOwnerText = "Alice\r\nalice@example.org\r\n0123ABCD";

// An archive holding "MEMO1" = plain, saved under key, as hexadecimal text.
std::string archiveText(std::string_view plain, std::string_view key, bool encrypted = true) {
    // Builds key text by hand so tests can vary the key or save the archive unenciphered; an empty
    // key view is passed when encrypted is false.
    StreamArchive archive;
    MemoryStream memo(plain);
    archive.addStream("MEMO1", &memo);
    MemoryStream out;
    archive.save(out, {.key = encrypted ? key : std::string_view()});
    return encodeHex(out.data());
}

TEST(KeyText, EncodingOfAFixedTextIsPinned) {
    const std::string text = encodeKeyText(kOwnerText);
    // The whole output is pinned, so the same text must always encode to the same characters.
    EXPECT_EQ(text,
              "262A77DF80736B83A181C40F135A06E21A97534195C487EF79E020CE64B237A920A1EF94278F48297E"
              "897DC8C7D12178B6358525F7FF6D6DCA7E54C4ECF7E1D05F0D208955760578B258");
    EXPECT_EQ(text.substr(0, 4), "262A");
    EXPECT_EQ(text.size() % 2, 0u);
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(decodeKeyText(text), std::string(kOwnerText));
}

TEST(KeyText, EachEncodingStartsAfresh) {
    // A second encoding is not influenced by the first (no archive is shared between calls).
    const std::string first = encodeKeyText(kOwnerText);
    encodeKeyText("something else entirely");
    EXPECT_EQ(encodeKeyText(kOwnerText), first);
    // Even an empty text round-trips.
    EXPECT_EQ(decodeKeyText(encodeKeyText("")), "");
}

TEST(KeyText, DecodingRefusesWhatIsNotAKeyFile) {
    const std::string good = encodeKeyText(kOwnerText);
    std::string oneBadCharacter = good;
    // Position 10 gets a character that is not hexadecimal; position 20 has its digit toggled
    // between 0 and 1, damaging one byte.
    oneBadCharacter[10] = 'G';
    std::string flipped = good;
    flipped[20] = flipped[20] == '0' ? '1' : '0';
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"one character that is not hexadecimal", oneBadCharacter},
        {"a damaged byte", flipped},
        {"cut short", good.substr(0, good.size() - 8)},
        {"another key", archiveText(kOwnerText, "another key")},
        {"plain text", "Alice\r\nalice@example.org\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeKeyText(c.text), std::nullopt) << c.name;
}

TEST(KeyText, DecodingReadsWhatOtherWritersMayWrite) {
    std::string lower = encodeKeyText(kOwnerText);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(decodeKeyText(lower), std::string(kOwnerText)) << "lower-case digits";
    EXPECT_EQ(decodeKeyText(archiveText(kOwnerText, "", false)), std::string(kOwnerText))
        << "an archive stored unenciphered";
    // Decoding returns only the bytes before the first zero; the literal is built with its length
    // so the zero byte stays in.
    EXPECT_EQ(decodeKeyText(archiveText(std::string("ab\0cd", 5), kKeyFileKey)), "ab")
        << "the text ends at a zero byte";
}

TEST(KeyText, DecodingIsBoundedByTheExpandedLimit) {
    // 2228 characters each: the first expands to exactly the limit, the second one byte past it.
    const std::filesystem::path data = QUILLMARK_TEST_DATA "/keys";
    const auto atLimit = decodeKeyText(readBytes(data / "expands_to_limit.key"));
    ASSERT_TRUE(atLimit.has_value());
    // The text returned at the limit is 23 bytes shorter than kKeyFileExpandedLimit.
    EXPECT_EQ(atLimit->size(), static_cast<std::size_t>(kKeyFileExpandedLimit - 23));
    EXPECT_EQ(decodeKeyText(readBytes(data / "expands_past_limit.key")), std::nullopt);
}

TEST(KeyText, KeyFilesAreReadWithinTheirSizeLimit) {
    ScratchDirectory folder;
    saveKeyFile(folder / "Keys.dat", kOwnerText);
    EXPECT_EQ(readBytes(folder / "Keys.dat"), encodeKeyText(kOwnerText));
    EXPECT_EQ(loadKeyFile(folder / "Keys.dat"), std::string(kOwnerText));

    // One byte past kMaximumKeyFileSize makes both the raw read and the decode answer nullopt
    // without throwing.
    std::filesystem::resize_file(folder / "Keys.dat", kMaximumKeyFileSize + 1);
    EXPECT_EQ(readKeyFileText(folder / "Keys.dat"), std::nullopt);
    EXPECT_EQ(loadKeyFile(folder / "Keys.dat"), std::nullopt);

    try {
        // A missing file throws system_error, unlike an oversized one.
        loadKeyFile(folder / "missing.pkey");
        FAIL() << "a missing file must throw";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
}

TEST(KeyText, NoKeyFileIsWrittenThatItsReaderRefuses) {
    ScratchDirectory folder;
    const std::string longest(kLongestKeyFilePlainText, 'x');
    saveKeyFile(folder / "Keys.dat", longest);
    EXPECT_EQ(loadKeyFile(folder / "Keys.dat"), longest);
    // Text one character past what any reader accepts throws length_error, and the earlier file is
    // kept intact.
    EXPECT_THROW(saveKeyFile(folder / "Keys.dat", longest + "x"), std::length_error);
    EXPECT_EQ(loadKeyFile(folder / "Keys.dat"), longest);
}

TEST(KeyText, PipesAreReadOnlyWhereAskedFor) {
    ScratchDirectory folder;
    const std::filesystem::path pipe = folder / "key.pkey";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // No writer: a regular file is expected, and the pipe is refused without waiting on it.
    try {
        readKeyFileText(pipe);
        FAIL() << "a pipe must be refused";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::invalid_argument);
    }
    std::thread writer([&] { writeBytes(pipe, encodeKeyText(kOwnerText)); });
    // AnyStream reads the pipe to its end while the writer thread fills it.
    EXPECT_EQ(readKeyFileText(pipe, KeyFileSource::AnyStream), encodeKeyText(kOwnerText));
    writer.join();
}

TEST(KeyText, LinesBreakAsAListOfLinesReadsThem) {
    using Lines = std::vector<std::string>;
    struct Case {
        std::string_view text;
        Lines lines;
    };
    // CR LF, lone LF and lone CR each end a line; a final line end adds no empty line, but LF then
    // CR is two ends, giving an empty second line.
    const Case cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitKeyLines(c.text), c.lines) << ::testing::PrintToString(std::string(c.text));
    }
    // joinKeyLines ends every line with CR LF, the last included.
    EXPECT_EQ(joinKeyLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

}  // namespace
}  // namespace quillmark
