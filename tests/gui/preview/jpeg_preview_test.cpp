#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QProcess>

#include "gui_test_support.h"
#include "preview/jpeg_preview.h"

namespace quillmark {
namespace {

QByteArray jpegOf(const QImage& image, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

QImage decode(const QByteArray& bytes, QSize target)
{
    return decodeJpegPreview(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                       static_cast<std::size_t>(bytes.size())),
                             target);
}

void expectNear(QColor actual, QColor expected)
{
    EXPECT_NEAR(actual.red(), expected.red(), 12);
    EXPECT_NEAR(actual.green(), expected.green(), 12);
    EXPECT_NEAR(actual.blue(), expected.blue(), 12);
}

TEST(JpegPreview, ScalesLargePicturesDownToCoverThePreview)
{
    struct Case { QSize picture; QSize target; int numerator; };
    const Case cases[] = {
        {{6000, 4000}, {201, 129}, 1},   // 750 x 500 still covers it
        {{1600, 1200}, {201, 129}, 2},   // 1/8 gives 200 x 150: one column short
        {{201, 129}, {201, 129}, 8},
        {{100, 80}, {201, 129}, 8},      // never enlarged by the decoder
        {{1608, 1032}, {201, 129}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(previewScaleNumerator(c.picture, c.target), c.numerator)
            << c.picture.width() << "x" << c.picture.height();
    }
}

TEST(JpegPreview, DecodesColoursAtTheScaledSize)
{
    QImage picture(1600, 1200, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 40));
    const QImage decoded = decode(jpegOf(picture), QSize(201, 129));
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), QSize(400, 300));
    expectNear(decoded.pixelColor(200, 150), QColor(200, 30, 40));
}

TEST(JpegPreview, DecodesGreyscaleAndCmykPictures)
{
    QImage grey(64, 48, QImage::Format_Grayscale8);
    grey.fill(128);
    const QImage greyDecoded = decode(jpegOf(grey), QSize(64, 48));
    ASSERT_FALSE(greyDecoded.isNull());
    expectNear(greyDecoded.pixelColor(10, 10), QColor(128, 128, 128));

    QTemporaryDir dir;
    const QString cmyk = dir.filePath(QStringLiteral("cmyk.jpg"));
    if (QProcess::execute(QStringLiteral("convert"),
                          {QStringLiteral("-size"), QStringLiteral("64x48"),
                           QStringLiteral("xc:rgb(0,0,255)"), QStringLiteral("-colorspace"),
                           QStringLiteral("CMYK"), cmyk}) != 0) {
        GTEST_SKIP() << "ImageMagick's convert is not available";
    }
    const QImage cmykDecoded = decodeJpegPreview(cmyk, QSize(64, 48));
    ASSERT_FALSE(cmykDecoded.isNull());
    expectNear(cmykDecoded.pixelColor(10, 10), QColor(0, 0, 255));
}

TEST(JpegPreview, AnythingUndecodableGivesAnEmptyPreview)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QByteArray good = jpegOf(picture);
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("not a picture at all"),
        good.left(2),                        // SOI only
        good.left(good.indexOf("\xFF\xC0")),  // ends before the frame header
        QByteArray("\xFF\xD8\xFF\xC0\x00\x02", 6) + QByteArray(64, '\xFF'),
    };
    for (const QByteArray& bytes : cases) {
        EXPECT_TRUE(decode(bytes, QSize(201, 129)).isNull()) << bytes.size() << " bytes";
    }
    EXPECT_TRUE(decodeJpegPreview(QStringLiteral("/nonexistent/picture.jpg"), QSize(10, 10)).isNull());
}

}  // namespace
}  // namespace quillmark
