/*
 * Tests JpegComment, which reads the last comment segment of a JPEG header and writes a new single
 * comment either to another file or in place. Pictures are assembled from segment() and the k
 * constants, so each expectation is an exact byte string. The header is walked marker by marker up
 * to the scan header, and everything from there on is copied unchanged. The fixture puts the input
 * in in.jpg and returns the comment read or the bytes written to out.jpg. Later tests cover
 * refusals, the size limit, streaming, concurrent in-place writers and interchange with the
 * libjpeg tools.
 */
#include "jpeg/jpeg_comment.h"

#include <sys/file.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "io/atomic_file.h"
#include "jpeg_fixtures.h"
#include "texts/messages.h"
#include "user_error.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

// A marker segment: FF, marker, length (counting itself), data.
std::string segment(std::uint8_t marker, std::string_view data) {
    std::string out = {'\xFF', static_cast<char>(marker)};
    // The length counts its own two bytes, so "old" gets 5, and the largest data that fits is
    // 65533 bytes.
    putBigEndian16(out, data.size() + 2);
    out += data;
    return out;
}

const std::string kStart = "\xFF\xD8";
const std::string kApp0 = segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
const std::string kDqt = segment(0xDB, std::string(65, '\x10'));
const std::string kSof = segment(0xC0, std::string("\x08\x00\x10\x00\x10\x01\x01\x11\x00", 9));
const std::string kDht = segment(0xC4, std::string(20, '\x01'));
const std::string kSos = segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
// Entropy-coded data with stuffed and restart bytes, then the end of image and trailing bytes.
const std::string kScan = std::string("\x12\xFF\x00\x34\xFF\xD0\x56\xFF\xD9", 9) + "trailing";

class JpegCommentTest : public ::testing::Test {
protected:
    // Each test gets a fresh scratch directory, so source and dest never carry over between tests.
    ScratchDirectory dir{"jpegcomment"};
    std::filesystem::path source = dir / "in.jpg";
    std::filesystem::path dest = dir / "out.jpg";

    std::string readCommentOf(std::string_view bytes) {
        writeBytes(source, bytes);
        JpegComment jpeg;
        jpeg.fileName = source;
        // The "stale" preset shows that readComment clears the comment when the file has none.
        jpeg.comment = "stale";
        jpeg.readComment();
        return jpeg.comment;
    }

    std::string writeCommentInto(std::string_view bytes, std::string_view comment) {
        writeBytes(source, bytes);
        JpegComment jpeg;
        jpeg.fileName = source;
        jpeg.comment = comment;
        jpeg.writeCommentTo(dest);
        // Writing to another file must not switch fileName to the destination.
        EXPECT_EQ(jpeg.fileName, source);
        return readBytes(dest);
    }
};

TEST_F(JpegCommentTest, ReadsTheLastCommentOrNothing) {
    EXPECT_EQ(readCommentOf(kStart + kApp0 + kDqt + kSof + kDht + kSos + kScan), "");
    // With several comments before the scan header, the last one is returned.
    EXPECT_EQ(readCommentOf(kStart + segment(0xFE, "first") + kApp0 + segment(0xFE, "second") +
                            kSof + kSos + kScan),
              "second");
    // A comment after the scan header is image data, not a segment.
    EXPECT_EQ(readCommentOf(kStart + kSof + kSos + segment(0xFE, "late")), "");
    // Bytes 00 and FF travel unchanged.
    EXPECT_EQ(readCommentOf(kStart +
                            segment(0xFE, std::string("a\0\xFF"
                                                      "b",
                                                      4)) +
                            kSof + kSos),
              std::string("a\0\xFF"
                          "b",
                          4));
}

TEST_F(JpegCommentTest, WalksOddSegmentsAsTheWriterDoes) {
    // Length fields 0, 1 and 2 carry no data; fill bytes FF before a marker are skipped.
    const std::string odd =
        kStart + kApp0 + std::string("\xFF\xE3\x00\x00", 4) + std::string("\xFF\xE4\x00\x01", 4) +
        std::string("\xFF\xE5\x00\x02", 4) + kDqt + std::string("\xFF\xFF\xFF", 3) +
        kSof.substr(1) + segment(0xFE, "old") + kDht + kSos + kScan;
    EXPECT_EQ(readCommentOf(odd), "old");
    // The fill bytes and the old comment are dropped. The empty-length segments are kept, and the
    // new comment lands after DQT but ahead of SOF.
    const std::string expected = kStart + kApp0 + std::string("\xFF\xE3\x00\x00", 4) +
                                 std::string("\xFF\xE4\x00\x01", 4) +
                                 std::string("\xFF\xE5\x00\x02", 4) + kDqt + segment(0xFE, "new") +
                                 kSof + kDht + kSos + kScan;
    EXPECT_EQ(writeCommentInto(odd, "new"), expected);
}

TEST_F(JpegCommentTest, WritesTheOnlyCommentBeforeTheFirstFrameOrTableSegment) {
    struct Case {
        const char* name;
        std::string input;
        std::string comment;
        std::string expected;
    };
    const std::string rest = kSos + kScan;
    // In these cases the comment goes after APP and DQT segments but ahead of the first DHT, CC or
    // SOF, whichever comes first. An empty comment only removes old comments, so it needs no
    // insertion point and works even without a frame header.
    const Case cases[] = {
        {"no old comment", kStart + kApp0 + kDqt + kSof + kDht + rest, "hello",
         kStart + kApp0 + kDqt + segment(0xFE, "hello") + kSof + kDht + rest},
        {"old comments before and after the insertion point",
         kStart + segment(0xFE, "a") + kApp0 + kDqt + kDht + segment(0xFE, "b") + kSof + rest,
         "new", kStart + kApp0 + kDqt + segment(0xFE, "new") + kDht + kSof + rest},
        {"empty comment removes every comment",
         kStart + segment(0xFE, "a") + kApp0 + kSof + segment(0xFE, "b") + rest, "",
         kStart + kApp0 + kSof + rest},
        {"empty comment with no frame header", kStart + kApp0 + segment(0xFE, "a") + rest, "",
         kStart + kApp0 + rest},
        {"arithmetic conditioning (CC) is an insertion point",
         kStart + kApp0 + segment(0xCC, "\x00\x10") + kSof + rest, "x",
         kStart + kApp0 + segment(0xFE, "x") + segment(0xCC, "\x00\x10") + kSof + rest},
        {"a file ending right after its scan header", kStart + kSof + kSos, "x",
         kStart + segment(0xFE, "x") + kSof + kSos},
        {"markers without a length field (TEM, RST0, RST7) are walked over and kept",
         kStart + "\xFF\x01" + kApp0 + "\xFF\xD0\xFF\xD7" + segment(0xFE, "a") + kSof + rest, "new",
         kStart + "\xFF\x01" + kApp0 + "\xFF\xD0\xFF\xD7" + segment(0xFE, "new") + kSof + rest},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(writeCommentInto(c.input, c.comment), c.expected) << c.name;
    }
}

TEST_F(JpegCommentTest, LongestCommentGetsLengthFFFFAndOneMoreIsRefused) {
    // Length FFFF in the expected bytes equals 65535 = size + 2, so kMaximumCommentSize is 65533.
    std::string comment(kMaximumCommentSize, '\0');
    std::mt19937 random(1);
    for (char& c : comment) c = static_cast<char>(random() & 0xFF);
    // The first two bytes are forced to FF and 00 so that both pass through unescaped even at the
    // maximum size.
    comment[0] = '\xFF';
    comment[1] = '\0';
    const std::string written = writeCommentInto(kStart + kSof + kSos + kScan, comment);
    EXPECT_EQ(written, kStart + "\xFF\xFE\xFF\xFF" + comment + kSof + kSos + kScan);
    EXPECT_EQ(readCommentOf(written), comment);

    // dest is removed so the next check proves that the oversized comment wrote nothing.
    std::filesystem::remove(dest);
    EXPECT_EQ(userErrorOf([&] { writeCommentInto(kStart + kSof + kSos, comment + "x"); }),
              texts::messageTooLong);
    EXPECT_FALSE(std::filesystem::exists(dest));
}

TEST_F(JpegCommentTest, RefusesPicturesItCannotWalkAndWritesNothing) {
    struct Case {
        std::string input;
        BilingualText expected;
    };
    const Case cases[] = {
        {"", texts::notAJpeg},
        {"\xFF", texts::notAJpeg},
        {"GIF89a" + kSof + kSos, texts::notAJpeg},
        {kStart, texts::jpegTruncated},
        {kStart + kApp0 + kSof, texts::jpegTruncated},               // ends before its scan
        {kStart + kApp0 + kSof.substr(0, 7), texts::jpegTruncated},  // ends inside a segment
        // Where a marker must stand, anything else is refused at once.
        {kStart + std::string(3, '\0') + kSof + kSos, texts::notAJpeg},
        {kStart + kApp0 + "stray" + kSof + kSos, texts::notAJpeg},
        {kStart + kApp0 + "\x01\x02", texts::notAJpeg},
        {kStart + kApp0 + "\xFF\xFF", texts::jpegTruncated},  // ends in fill bytes
        {kStart + kApp0 + kSos.substr(0, 3), texts::jpegTruncated},
        {kStart + kApp0 + kDqt + kSos + kScan, texts::jpegNoFrameHeader},
    };
    for (const Case& c : cases) {
        // Only writing needs a frame header to place the comment, so reading does not raise
        // jpegNoFrameHeader.
        if (c.expected != texts::jpegNoFrameHeader) {
            EXPECT_EQ(userErrorOf([&] { readCommentOf(c.input); }), c.expected);
        }
        EXPECT_EQ(userErrorOf([&] { writeCommentInto(c.input, "payload"); }), c.expected);
        EXPECT_FALSE(std::filesystem::exists(dest));
        // Only in.jpg remains after a refusal, with no dest and no temporary.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
            << "a temporary file was left behind";
    }
}

// A huge file that is no picture past its first two bytes is refused on its third: a sparse file
// of 4 GiB would take minutes to search through.
TEST_F(JpegCommentTest, RefusesZerosAfterTheStartOfImageWithoutReadingThem) {
    writeBytes(source, kStart);
    // 4 << 30 is 4 GiB. resize_file extends the file with zeros, which most file systems store as
    // a hole.
    std::filesystem::resize_file(source, std::uintmax_t{4} << 30);
    JpegComment jpeg;
    jpeg.fileName = source;
    EXPECT_EQ(userErrorOf([&] { jpeg.readComment(); }), texts::notAJpeg);
    jpeg.comment = "payload";
    EXPECT_EQ(userErrorOf([&] { jpeg.writeCommentTo(dest); }), texts::notAJpeg);
    EXPECT_FALSE(std::filesystem::exists(dest));
}

// A header far larger than any buffer, of segments near the largest length, crossing buffer
// boundaries at every place, with comments and fill bytes between them: copied byte for byte
// around the new comment, the old comments and the fill bytes dropped.
TEST_F(JpegCommentTest, StreamsAHeaderOfManyLargeSegments) {
    std::string header = kStart;
    std::string expected = kStart;
    std::mt19937 random(4);
    // There are 40 segments with 65533 − 7i data bytes, so their lengths run from 65535 down to
    // 65262 and their boundaries shift. Fill bytes go before i = 6, 19 and 32, and old comments go
    // after i = 4, 13, 22 and 31; expected contains neither.
    for (int i = 0; i < 40; ++i) {
        std::string data(65533 - i * 7, '\0');
        for (char& c : data) c = static_cast<char>(random() & 0xFF);
        if (i % 13 == 6) header += "\xFF\xFF";
        header += segment(0xE1, data);
        expected += segment(0xE1, data);
        if (i % 9 == 4) header += segment(0xFE, "old " + std::to_string(i));
    }
    const std::string written =
        writeCommentInto(header + kDqt + kSof + kDht + kSos + kScan, "new comment");
    EXPECT_EQ(written, expected + kDqt + segment(0xFE, "new comment") + kSof + kDht + kSos + kScan);
    EXPECT_EQ(readCommentOf(written), "new comment");
}

TEST_F(JpegCommentTest, ErrorsNameTheFile) {
    writeBytes(source, "not a picture");
    JpegComment jpeg;
    jpeg.fileName = source;
    try {
        jpeg.readComment();
        FAIL();
    } catch (const UserError& error) {
        EXPECT_EQ(error.text(), texts::notAJpeg);
        // The user error's detail is the source path as a string.
        EXPECT_EQ(error.detail(), source.string());
    }
    jpeg.fileName = dir / "missing.jpg";
    // A missing file surfaces as system_error, not as a UserError.
    EXPECT_THROW(jpeg.readComment(), std::system_error);
}

TEST_F(JpegCommentTest, CopiesALargeRemainderUnchanged) {
    std::string scan(3 * 1024 * 1024 + 17, '\0');
    std::mt19937 random(2);
    for (char& c : scan) c = static_cast<char>(random() & 0xFF);
    // A scan of 3 MiB plus 17 random bytes follows the header and must come through byte for byte.
    EXPECT_EQ(writeCommentInto(kStart + kSof + kSos + scan, "c"),
              kStart + segment(0xFE, "c") + kSof + kSos + scan);
}

TEST_F(JpegCommentTest, RewritesInPlaceKeepingModeAndLeavingNoTemporaryFile) {
    writeBytes(source, kStart + segment(0xFE, "old") + kSof + kSos + kScan);
    std::filesystem::permissions(source, std::filesystem::perms(0640));
    JpegComment jpeg;
    jpeg.fileName = source;
    jpeg.comment = "new";
    jpeg.writeComment();
    EXPECT_EQ(readBytes(source), kStart + segment(0xFE, "new") + kSof + kSos + kScan);
    // In-place rewriting keeps mode 0640, and the directory holds only the source afterwards.
    EXPECT_EQ(std::filesystem::status(source).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(JpegCommentTest, SimultaneousInPlaceWritersAlwaysLeaveOneWholePicture) {
    // A long header and comments of very different sizes: a writer that took the header of one
    // file and the image data of another would shift the image data.
    const std::string app(60000, 'h');
    std::string scan(200000, '\0');
    std::mt19937 random(3);
    for (char& c : scan) c = static_cast<char>(random() & 0xFF);
    // The comments range from 1 to 65000 bytes, so the pictures differ in length and a header from
    // one joined to the scan of another would not match any of them.
    const std::string comments[] = {"a", std::string(1000, 'b'), std::string(30000, 'c'),
                                    std::string(65000, 'd')};
    std::vector<std::string> pictures;
    for (const std::string& comment : comments) {
        pictures.push_back(kStart + segment(0xE1, app) + segment(0xE2, app) + kDqt +
                           segment(0xFE, comment) + kSof + kDht + kSos + scan);
    }
    writeBytes(source, pictures[0]);
    const auto isOneOfThem = [&](const std::string& bytes) {
        return std::find(pictures.begin(), pictures.end(), bytes) != pictures.end();
    };

    std::atomic<bool> writing = true;
    std::atomic<int> mixed = 0, failed = 0, readings = 0;
    std::thread reader([&] {
        while (writing) {
            // The reader takes no lock. Every reading must equal one whole picture, which holds
            // only if each writer replaces the file in one step.
            if (!isOneOfThem(readBytes(source))) ++mixed;
            ++readings;
        }
    });
    std::vector<std::thread> writers;
    for (const std::string& comment : comments) {
        writers.emplace_back([&, comment] {
            for (int round = 0; round < 60; ++round) {
                try {
                    JpegComment jpeg;
                    jpeg.fileName = source;
                    jpeg.comment = comment;
                    jpeg.writeComment();
                } catch (const std::exception&) {
                    ++failed;
                }
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    writing = false;
    reader.join();

    // failed counts exceptions thrown by writers; one that collided with another would show here.
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(mixed, 0) << "in " << readings << " readings";
    EXPECT_TRUE(isOneOfThem(readBytes(source)));
    // No temporaries are left once all writers are done.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(JpegCommentTest, AnInPlaceWriterWaitsForTheLockAndReadsTheFileThatIsThereThen) {
    const std::string original = kStart + kApp0 + kSof + kSos + kScan;
    writeBytes(source, original);
    const UniqueFd held = openForReading(source);
    // The exclusive flock on this descriptor makes the in-place writer block until it is released.
    ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);
    std::atomic<bool> failed = false;
    std::thread writer([&] {
        try {
            JpegComment jpeg;
            jpeg.fileName = source;
            jpeg.comment = "mine";
            jpeg.writeComment();
        } catch (const std::exception&) {
            failed = true;
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // After 200 ms the file must still be the original, so the writer did not write before getting
    // the lock.
    EXPECT_EQ(readBytes(source), original) << "written without waiting for the lock";
    // Meanwhile the lock's holder replaces the file with another picture.
    writeBytes(dir / "other.jpg", kStart + kApp0 + kDqt + kSof + kSos + kScan);
    // While the lock is held, the path is renamed over by another picture, one that contains kDqt.
    std::filesystem::rename(dir / "other.jpg", source);
    ::flock(held.get(), LOCK_UN);
    writer.join();
    EXPECT_FALSE(failed);
    // The expected bytes come from the replacement picture, so after getting the lock the writer
    // read the file then at the path, not the one it first opened.
    EXPECT_EQ(readBytes(source),
              kStart + kApp0 + kDqt + segment(0xFE, "mine") + kSof + kSos + kScan);
}

TEST_F(JpegCommentTest, RealPicturesKeepTheirPixelsAndPeersReadTheComment) {
    const std::string comment = "262A0123456789ABCDEF";
    for (const JpegKind kind : kAllJpegKinds) {
        SCOPED_TRACE(kindName(kind));
        makeJpeg(source, kind);
        // Written by a peer, read by us.
        ASSERT_EQ(runCommand("wrjpgcom -comment 'peer text' " + quoted(source) + " > " +
                             quoted(dir / "peer.jpg"))
                      .exitCode,
                  0);
        JpegComment jpeg;
        jpeg.fileName = dir / "peer.jpg";
        jpeg.readComment();
        EXPECT_EQ(jpeg.comment, "peer text");
        // Written by us over the peer's comment, read by the peers.
        jpeg.comment = comment;
        jpeg.writeCommentTo(dest);
        // rdjpgcom prints the comment followed by a newline.
        EXPECT_EQ(rdjpgcomOutput(dest), comment + "\n");
        // Decoded pixels must match the source's, so only the header changed.
        EXPECT_EQ(decodedPixels(dest), decodedPixels(source));
        EXPECT_TRUE(jpeginfoAccepts(dest));
    }
    // Markers without a length field before the frame header, which djpeg passes over (rdjpgcom
    // does not).
    makeJpeg(source, JpegKind::Baseline);
    // TEM and RST0 markers are inserted right after SOI, where they carry no length field.
    insertAfterStart(source, "\xFF\x01\xFF\xD0");
    JpegComment jpeg;
    jpeg.fileName = source;
    jpeg.comment = comment;
    jpeg.writeCommentTo(dest);
    EXPECT_EQ(decodedPixels(dest), decodedPixels(source));
    // The first six bytes show that the two length-less markers are kept directly after SOI.
    EXPECT_EQ(readBytes(dest).substr(0, 6), "\xFF\xD8\xFF\x01\xFF\xD0");
    jpeg.fileName = dest;
    jpeg.readComment();
    EXPECT_EQ(jpeg.comment, comment);
}

}  // namespace
}  // namespace quillmark
