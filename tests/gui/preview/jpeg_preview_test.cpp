/*
 * Tests decodePreview, which turns JPEG bytes into a preview at least as large as a target box. It
 * takes the cheapest source that will do: an EXIF thumbnail that covers the box and matches the
 * picture, the first scans of a progressive picture, or a decode scaled by n/8. The result records
 * which source was used and is turned upright by the EXIF orientation; on failure it carries a
 * PreviewFailure and a null image. Helpers build test pictures, encode them with Qt, cjpeg or
 * ImageMagick, add EXIF segments or forge frame sizes, and compare results with the full decode.
 */
#include "preview/jpeg_preview.h"

#include <cmath>
#include <optional>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QProcess>

#include "exif_fixture.h"
#include "gui_test_support.h"
#include "preview/preview_decoders.h"

// Lets GoogleTest print QSize values in failure messages; argument-dependent lookup finds it
// because QSize is in the global namespace.
inline void PrintTo(QSize size, std::ostream* out) {
    *out << size.width() << " x " << size.height();
}

namespace quillmark {
namespace {

// Odd sizes make a scale that falls one pixel short show up: 1600 x 1200 at 1/8 gives 200 columns
// against 201.
const QSize kBox(201, 129);

// Encodes in memory with Qt's writer; a failed write is reported, but the empty bytes are still
// returned.
QByteArray jpegOf(const QImage& image, int quality = 90, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// A progressive picture with its own scan script, encoded by cjpeg.
QByteArray progressiveWithScans(const QImage& image, const char* scans) {
    // Needs cjpeg on the path and its exit status must be 0; the bytes are read back before dir
    // removes the files.
    QTemporaryDir dir;
    const QString ppm = dir.filePath(QStringLiteral("picture.ppm"));
    const QString script = dir.filePath(QStringLiteral("scans.txt"));
    const QString jpeg = dir.filePath(QStringLiteral("picture.jpg"));
    EXPECT_TRUE(image.save(ppm, "PPM"));
    QFile scriptFile(script);
    EXPECT_TRUE(scriptFile.open(QIODevice::WriteOnly));
    scriptFile.write(scans);
    scriptFile.close();
    EXPECT_EQ(
        QProcess::execute(QStringLiteral("cjpeg"), {QStringLiteral("-quality"),
                                                    QStringLiteral("90"), QStringLiteral("-scans"),
                                                    script, QStringLiteral("-outfile"), jpeg, ppm}),
        0);
    QFile result(jpeg);
    EXPECT_TRUE(result.open(QIODevice::ReadOnly));
    return result.readAll();
}

// Inserts the APP1 segment at offset 2, straight after the start-of-image marker, so EXIF is the
// first segment.
QByteArray withExif(QByteArray jpeg, int orientation, const QByteArray& thumbnail = {}) {
    const std::string segment = testing::exifSegment(
        orientation, std::string_view(thumbnail.constData(), thumbnail.size()));
    jpeg.insert(2, QByteArray::fromStdString(segment));
    return jpeg;
}

// Views the bytes as an unsigned byte span without copying them.
PreviewResult decode(const QByteArray& bytes, QSize target = kBox) {
    return decodePreview(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size())),
                         target);
}

// Smooth gradients, as most photos are at preview size.
QImage smoothPicture(QSize size) {
    // Red rises from left to right, green from top to bottom, and blue follows a slow sine of
    // both, so no edge loses much to JPEG or to scaling.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double u = static_cast<double>(x) / size.width();
            const double v = static_cast<double>(y) / size.height();
            line[x] = qRgb(static_cast<int>(255 * u), static_cast<int>(255 * v),
                           static_cast<int>(128 + 100 * std::sin(6 * u + 4 * v)));
        }
    }
    return image;
}

// Four quadrants: red, green above blue, yellow.
QImage quadrants(QSize size) {
    // w and h are half the size, so each corner has its own colour and two samples along the top
    // tell all eight orientations apart.
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y,
                           y < h ? (x < w ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                 : (x < w ? qRgb(0, 0, 255) : qRgb(255, 255, 0)));
        }
    }
    return image;
}

// The mean difference of the two pictures' channels once both fill the box.
double meanDifference(const QImage& a, const QImage& b) {
    // Both images are stretched to exactly kBox, ignoring aspect ratio, so pictures of different
    // sizes compare pixel by pixel.
    const QImage x = a.scaled(kBox, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    const QImage y = b.scaled(kBox, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int row = 0; row < kBox.height(); ++row) {
        for (int column = 0; column < kBox.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                     std::abs(qBlue(p) - qBlue(q));
        }
    }
    // This is the mean absolute difference per channel on the 0 to 255 scale: every channel of
    // every pixel off by 3 gives 3.0.
    return total / (3.0 * kBox.width() * kBox.height());
}

// The tolerance of 12 allows for JPEG loss and for colours bleeding across quadrant edges.
void expectNear(QColor actual, QColor expected, int tolerance = 12) {
    EXPECT_NEAR(actual.red(), expected.red(), tolerance);
    EXPECT_NEAR(actual.green(), expected.green(), tolerance);
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance);
}

// Named strings let EXPECT_STREQ show which source was taken; "?" covers any value outside the
// enum's three.
const char* sourceName(PreviewSource source) {
    switch (source) {
    case PreviewSource::ExifThumbnail: return "thumbnail";
    case PreviewSource::FirstScans: return "first scans";
    case PreviewSource::ScaledDecode: return "scaled decode";
    }
    return "?";
}

TEST(JpegPreview, ScalesLargePicturesDownToCoverThePreview) {
    struct Case {
        QSize picture;
        QSize target;
        int numerator;
    };
    // The numerator n is the smallest for which the picture scaled by n/8 covers the target in
    // both directions, and 8 when the picture is no larger than the target. 1608 x 1032 at 1/8 is
    // exactly 201 x 129, which counts as covering.
    const Case cases[] = {
        {{6000, 4000}, {201, 129}, 1},  // 750 x 500 still covers it
        {{1600, 1200}, {201, 129}, 2},  // 1/8 gives 200 x 150: one column short
        {{201, 129}, {201, 129}, 8},   {{100, 80}, {201, 129}, 8},  // never enlarged by the decoder
        {{1608, 1032}, {201, 129}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(previewScaleNumerator(c.picture, c.target), c.numerator)
            << c.picture.width() << "x" << c.picture.height();
    }
}

TEST(JpegPreview, TakesTheCheapestSourceThatCoversTheBoxAndShowsThePicture) {
    const QImage large = smoothPicture({2400, 1600});
    const QImage small = smoothPicture({800, 500});
    // Same content as large, so it passes as a thumbnail of this picture; at 320 x 213 it covers
    // the box.
    const QImage thumbnail =
        large.scaled(320, 213, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // What an edited picture may keep: a thumbnail of another frame.
    const QImage otherFrame = quadrants({320, 240});
    struct Case {
        const char* name;
        QByteArray jpeg;
        // A reference, since every entry names large or small, which outlive the array.
        const QImage& picture;
        PreviewSource source;
        QSize size;
    };
    // Sizes follow the scaling. 2400 x 1600 at 1/8 is 300 x 200, and a thumbnail still wins over a
    // progressive picture's first scans. The 320 x 213 thumbnail needs 6/8, giving 240 x 160,
    // because 5/8 gives only 200 columns. 800 x 500 at 1/8 is 100 columns wide, too small, so it
    // is decoded at 3/8, giving 300 x 188 rounded up from 187.5.
    const Case cases[] = {
        {"baseline", jpegOf(large), large, PreviewSource::ScaledDecode, {300, 200}},
        {"progressive", jpegOf(large, 90, true), large, PreviewSource::FirstScans, {300, 200}},
        // Each component's first scan apart, with another component's refinement between.
        {"progressive, a first scan per component",
         progressiveWithScans(large,
                              "0: 0 0 0 0; 0: 1 63 0 0; 1: 0 0 0 0; 2: 0 0 0 0;"
                              "1: 1 63 0 0; 2: 1 63 0 0;"),
         large,
         PreviewSource::FirstScans,
         {300, 200}},
        {"progressive, 1/8 too small",
         jpegOf(small, 90, true),
         small,
         PreviewSource::ScaledDecode,
         {300, 188}},
        {"thumbnail",
         withExif(jpegOf(large), 1, jpegOf(thumbnail)),
         large,
         PreviewSource::ExifThumbnail,
         {240, 160}},
        {"thumbnail, progressive picture",
         withExif(jpegOf(large, 90, true), 1, jpegOf(thumbnail)),
         large,
         PreviewSource::ExifThumbnail,
         {240, 160}},
        {"thumbnail smaller than the box",
         withExif(jpegOf(large), 1, jpegOf(large.scaled(180, 120))),
         large,
         PreviewSource::ScaledDecode,
         {300, 200}},
        {"thumbnail of another frame",
         withExif(jpegOf(large), 1, jpegOf(otherFrame)),
         large,
         PreviewSource::ScaledDecode,
         {300, 200}},
        {"thumbnail that does not decode",
         withExif(jpegOf(large), 1, QByteArray(900, 'x')),
         large,
         PreviewSource::ScaledDecode,
         {300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewResult result = decode(c.jpeg);
        ASSERT_TRUE(result.ok());
        // Compares the names, so a wrong source shows by name in the message.
        EXPECT_STREQ(sourceName(result.source), sourceName(c.source));
        EXPECT_EQ(result.image.size(), c.size);
        // Against the whole picture decoded at full size, then scaled down.
        EXPECT_LT(meanDifference(result.image, QImage::fromData(c.jpeg, "JPEG")), 2.0);
        EXPECT_LT(meanDifference(result.image, c.picture), 2.0);
    }
}

TEST(JpegPreview, TurnsThePictureUprightWhateverTheSource) {
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), yellow(255, 255, 0);
    // Stored with red at top left, green top right, blue bottom left and yellow bottom right.
    // Orientation 6 turns it a quarter clockwise, bringing blue to the top left and red to the top
    // right.
    const QImage stored = quadrants({2400, 1800});
    const QByteArray baseline = jpegOf(stored);
    const QByteArray progressive = jpegOf(stored, 90, true);
    const QByteArray thumbnail = jpegOf(quadrants({320, 240}));
    struct Case {
        int orientation;
        const QByteArray& jpeg;
        QByteArray thumbnail;
        PreviewSource source;
        QColor topLeft;
        QColor topRight;
    };
    const Case cases[] = {
        {0, baseline, {}, PreviewSource::ScaledDecode, red, green},  // no orientation tag
        {1, baseline, {}, PreviewSource::ScaledDecode, red, green},
        {2, baseline, {}, PreviewSource::ScaledDecode, green, red},
        {3, baseline, {}, PreviewSource::ScaledDecode, yellow, blue},
        {4, baseline, {}, PreviewSource::ScaledDecode, blue, yellow},
        {5, baseline, {}, PreviewSource::ScaledDecode, red, blue},
        {6, baseline, {}, PreviewSource::ScaledDecode, blue, red},
        {7, baseline, {}, PreviewSource::ScaledDecode, yellow, green},
        {8, baseline, {}, PreviewSource::ScaledDecode, green, yellow},
        {9, baseline, {}, PreviewSource::ScaledDecode, red, green},  // invalid: as stored
        {6, baseline, thumbnail, PreviewSource::ExifThumbnail, blue, red},
        {8, progressive, {}, PreviewSource::FirstScans, green, yellow},
        {3, progressive, thumbnail, PreviewSource::ExifThumbnail, yellow, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "orientation " << c.orientation << ", " << sourceName(c.source));
        // The thumbnail, when given, is also quadrants and is turned the same way, so both sources
        // must agree.
        const PreviewResult result = decode(withExif(c.jpeg, c.orientation, c.thumbnail));
        ASSERT_TRUE(result.ok());
        EXPECT_STREQ(sourceName(result.source), sourceName(c.source));
        const QImage& image = result.image;
        // Orientations 5 to 8 swap width and height, so the 2400 x 1800 picture comes out taller
        // than wide; all others stay wider.
        EXPECT_EQ(image.width() < image.height(), c.orientation >= 5 && c.orientation <= 8);
        // Samples at a quarter of the width and height fall in the middle of the top-left
        // quadrant, away from the edges.
        expectNear(image.pixelColor(image.width() / 4, image.height() / 4), c.topLeft);
        expectNear(image.pixelColor(3 * image.width() / 4, image.height() / 4), c.topRight);
    }
}

TEST(JpegPreview, DecodesGreyscaleAndCmykPictures) {
    QImage grey(2400, 1800, QImage::Format_Grayscale8);
    grey.fill(128);
    // A progressive greyscale picture still goes through its first scans, and a plain one is
    // decoded scaled.
    for (const bool progressive : {false, true}) {
        const PreviewResult greyDecoded = decode(jpegOf(grey, 90, progressive));
        ASSERT_TRUE(greyDecoded.ok());
        EXPECT_STREQ(
            sourceName(greyDecoded.source),
            sourceName(progressive ? PreviewSource::FirstScans : PreviewSource::ScaledDecode));
        expectNear(greyDecoded.image.pixelColor(10, 10), QColor(128, 128, 128));
    }

    QTemporaryDir dir;
    const QString cmyk = dir.filePath(QStringLiteral("cmyk.jpg"));
    // convert makes a solid blue CMYK JPEG; if that fails the test skips, after the greyscale
    // checks have already run.
    if (QProcess::execute(
            QStringLiteral("convert"),
            {QStringLiteral("-size"), QStringLiteral("64x48"), QStringLiteral("xc:rgb(0,0,255)"),
             QStringLiteral("-colorspace"), QStringLiteral("CMYK"), cmyk}) != 0) {
        GTEST_SKIP() << "ImageMagick's convert is not available";
    }
    // decodePreviewFile reads the picture from its path, and the blue must survive the CMYK
    // conversion within tolerance.
    const PreviewResult cmykDecoded = decodePreviewFile(cmyk, QSize(64, 48));
    ASSERT_TRUE(cmykDecoded.ok());
    expectNear(cmykDecoded.image.pixelColor(10, 10), QColor(0, 0, 255));
}

// A copy of `jpeg` whose frame header claims `size`.
QByteArray withFrameSize(QByteArray jpeg, QSize size) {
    // Looks for a baseline frame marker first, then a progressive one.
    qsizetype frame = jpeg.indexOf("\xFF\xC0");
    if (frame < 0) {
        frame = jpeg.indexOf("\xFF\xC2");
    }
    const char bytes[] = {static_cast<char>(size.height() >> 8), static_cast<char>(size.height()),
                          static_cast<char>(size.width() >> 8), static_cast<char>(size.width())};
    // Height, then width, sit 5 bytes past the marker, after the 2-byte marker, the 2-byte length
    // and the 1-byte precision; each is big-endian, so 60000 is written as 0xEA 0x60.
    jpeg.replace(frame + 5, 4, bytes, 4);
    return jpeg;
}

TEST(JpegPreview, SaysWhyAPictureHasNoPreview) {
    const QImage picture = smoothPicture({640, 480});
    const QByteArray good = jpegOf(picture);
    const QByteArray progressive = jpegOf(picture, 90, true);
    const QByteArray png = [&] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    }();
    // Cut inside the second scan: the first scans are whole, the picture is not.
    const qsizetype secondScan =
        progressive.indexOf("\xFF\xDA", progressive.indexOf("\xFF\xDA") + 2);
    // Start of image, then a frame marker whose length field of 2 leaves no room for its fields,
    // followed by 64 bytes of 0xFF.
    const QByteArray badFrame = QByteArray("\xFF\xD8\xFF\xC0\x00\x02", 6) + QByteArray(64, '\xFF');
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<PreviewFailure> failure;
    };
    // Running out of bytes counts as Truncated, even when a progressive picture's first scans are
    // whole. The same short frame header followed by an end marker is Damaged instead. 60000 x
    // 60000 is TooLarge for both kinds, bytes after the end marker are ignored, and damaged scan
    // data still yields a picture.
    const Case cases[] = {
        {"empty", QByteArray(), PreviewFailure::NotJpeg},
        {"text", QByteArray("not a picture at all"), PreviewFailure::NotJpeg},
        {"PNG", png, PreviewFailure::NotJpeg},
        {"start marker only", good.left(2), PreviewFailure::Truncated},
        {"ends before the frame header", good.left(good.indexOf("\xFF\xC0")),
         PreviewFailure::Truncated},
        {"ends inside the scan", good.left(good.size() / 2), PreviewFailure::Truncated},
        {"progressive, ends after its first scans", progressive.left(secondScan + 40),
         PreviewFailure::Truncated},
        {"frame header too short", badFrame, PreviewFailure::Truncated},
        {"frame header too short, closed", badFrame + "\xFF\xD9", PreviewFailure::Damaged},
        {"60000 x 60000 baseline", withFrameSize(good, {60000, 60000}), PreviewFailure::TooLarge},
        {"60000 x 60000 progressive", withFrameSize(progressive, {60000, 60000}),
         PreviewFailure::TooLarge},
        {"bytes after the end marker", good + QByteArray(5000, '\x17'), std::nullopt},
        {"damaged scan data",
         [&] {
             QByteArray damaged = good;
             // Every 7th byte over 200 bytes from the middle is overwritten with 0x55.
             for (qsizetype i = good.size() / 2; i < good.size() / 2 + 200; i += 7)
                 damaged[i] = 0x55;
             return damaged;
         }(),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewResult result = decode(c.bytes);
        EXPECT_EQ(result.failure, c.failure);
        // An image exists exactly when no failure is reported.
        EXPECT_EQ(result.image.isNull(), c.failure.has_value());
    }

    QTemporaryDir dir;
    // A missing path and a folder both count as Unreadable.
    for (const QString& path : {QStringLiteral("/nonexistent/picture.jpg"), dir.path()}) {
        EXPECT_EQ(decodePreviewFile(path, kBox).failure, PreviewFailure::Unreadable)
            << path.toStdString();
    }
}

TEST(JpegPreview, StopsWhenAskedTo) {
    std::stop_source stop;
    // The stop is requested before the call, so decodePreview must report Cancelled rather than a
    // picture.
    stop.request_stop();
    const QByteArray jpeg = jpegOf(smoothPicture({2400, 1600}));
    const PreviewResult result =
        decodePreview(std::span(reinterpret_cast<const std::uint8_t*>(jpeg.constData()),
                                static_cast<std::size_t>(jpeg.size())),
                      kBox, stop.get_token());
    EXPECT_EQ(result.failure, PreviewFailure::Cancelled);
}

}  // namespace
}  // namespace quillmark
