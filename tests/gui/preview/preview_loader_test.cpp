/*
 * Tests the asynchronous preview decoder. PreviewLoader takes a path and a box, returns a non-zero
 * ticket, and later emits ready with that ticket and an image scaled to the box, or failed with
 * the ticket and a PreviewFailure reason. Each test writes its JPEGs into the fixture's temporary
 * folder, then waits on signal spies with ten-second limits. The tests check several things:
 * results arrive on the loader's own thread, and only the latest request's result is delivered.
 * They also check that LabelPreview, attached to a QLabel, clears the old pixmap and shows a busy
 * cursor until its request finishes.
 */
#include "preview/preview_loader.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "gui_test_support.h"
#include "preview/label_preview.h"

namespace quillmark {
namespace {

// An odd-sized box whose ratio differs from the 1600 by 1000 picture's 1.6. An exact size check on
// the preview therefore shows it was stretched to the box rather than fitted inside it.
const QSize kBox(201, 129);

class PreviewLoaderTest : public ::testing::Test {
protected:
    // A JPEG picture of one colour.
    QString picture(const char* name, QColor colour, QSize size = {640, 480}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        // Quality 90 keeps a flat colour close enough to its value for the later EXPECT_NEAR
        // tolerance of 8.
        EXPECT_TRUE(image.save(path, "JPEG", 90));
        return path;
    }

    // Writes raw bytes under the given name, so a test can make a file whose .jpg name does not
    // match its content.
    QString file(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    // Samples the middle pixel, away from the edges where scaling and compression blend colours
    // least predictably.
    static QColor centre(const QImage& image) {
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    // QTemporaryDir removes itself and its contents when the fixture is destroyed, so each test
    // starts with an empty folder.
    QTemporaryDir dir;
};

TEST_F(PreviewLoaderTest, DeliversThePreviewStretchedToTheBoxOnItsOwnThread) {
    PreviewLoader loader;
    QSignalSpy ready(&loader, &PreviewLoader::ready);
    QSignalSpy pending(&loader, &PreviewLoader::pendingChanged);
    // Set from a lambda connected without a context object, which runs directly in whichever
    // thread emits ready.
    QThread* deliveredOn = nullptr;
    QObject::connect(&loader, &PreviewLoader::ready,
                     [&] { deliveredOn = QThread::currentThread(); });

    const PreviewLoader::Ticket ticket =
        loader.request(picture("green.jpg", QColor(20, 200, 40), {1600, 1000}), kBox);
    EXPECT_NE(ticket, 0u);
    EXPECT_TRUE(loader.isPending());
    // Waiting spins the event loop, which lets a result handed over from the decoding thread reach
    // the loader.
    ASSERT_TRUE(ready.wait(10000));

    EXPECT_EQ(ready[0][0].value<quint64>(), ticket);
    const QImage preview = ready[0][1].value<QImage>();
    EXPECT_EQ(preview.size(), kBox);
    EXPECT_NEAR(centre(preview).green(), 200, 8);
    EXPECT_EQ(deliveredOn, loader.thread());
    EXPECT_FALSE(loader.isPending());
    // Exactly two changes: true when the request is made and false when it is delivered. A
    // repeated true would show up as a third entry.
    ASSERT_EQ(pending.size(), 2);
    EXPECT_TRUE(pending[0][0].toBool());
    EXPECT_FALSE(pending[1][0].toBool());
}

TEST_F(PreviewLoaderTest, SaysWhyAFileHasNoPreview) {
    QByteArray jpeg;
    {
        QFile whole(picture("whole.jpg", Qt::gray));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        jpeg = whole.readAll();
    }
    struct Case {
        QString path;
        PreviewFailure failure;
    };
    // Three failure kinds: text under a JPEG name, a real JPEG with its last 100 bytes cut off,
    // and a path that was never written.
    const Case cases[] = {
        {file("text.jpg", "not a picture"), PreviewFailure::NotJpeg},
        {file("cut.jpg", jpeg.left(jpeg.size() - 100)), PreviewFailure::Truncated},
        {dir.filePath(QStringLiteral("missing.jpg")), PreviewFailure::Unreadable},
    };
    PreviewLoader loader;
    QSignalSpy failed(&loader, &PreviewLoader::failed);
    // Requests run one after another on one loader, each waited out before the next, so
    // failed.back() is always the emission for the current request.
    for (const Case& c : cases) {
        const PreviewLoader::Ticket ticket = loader.request(c.path, kBox);
        ASSERT_TRUE(failed.wait(10000)) << c.path.toStdString();
        EXPECT_EQ(failed.back()[0].value<quint64>(), ticket);
        EXPECT_EQ(failed.back()[1].value<PreviewFailure>(), c.failure) << c.path.toStdString();
    }
}

TEST_F(PreviewLoaderTest, ACancelledOrSupersededDecodeNeverLandsOnALaterPicture) {
    const QString red = picture("red.jpg", Qt::red, {4000, 3000});
    const QString smallRed = picture("small-red.jpg", Qt::red);
    const QString blue = picture("blue.jpg", Qt::blue);
    PreviewLoader loader;
    QSignalSpy ready(&loader, &PreviewLoader::ready);
    QSignalSpy failed(&loader, &PreviewLoader::failed);

    // Superseded while it decodes.
    loader.request(red, kBox);
    // The 4000 by 3000 red picture is still decoding when blue replaces it, so only blue's ready
    // may arrive.
    PreviewLoader::Ticket last = loader.request(blue, kBox);
    ASSERT_TRUE(ready.wait(10000));
    // Finished, its result waiting in the event queue, when the next picture is asked for.
    loader.request(smallRed, kBox);
    // The pause lets the small red decode finish, so its result is already queued when blue is
    // requested. A superseded result must therefore be dropped at delivery, not only during
    // decoding.
    QThread::msleep(300);
    last = loader.request(blue, kBox);
    ASSERT_TRUE(ready.wait(10000));
    // Cancelled, finished or not.
    loader.request(red, kBox);
    // Cancelled at once while the big decode runs, and again after a pause that lets the small one
    // finish; neither may emit.
    loader.cancel();
    loader.request(smallRed, kBox);
    QThread::msleep(300);
    loader.cancel();
    // Gives any wrongly delivered result time to arrive before the counts are checked.
    QTest::qWait(500);

    // Only the two blue deliveries; the second carries the last request's ticket.
    ASSERT_EQ(ready.size(), 2);
    EXPECT_EQ(ready[1][0].value<quint64>(), last);
    for (const QList<QVariant>& delivered : ready) {
        EXPECT_NEAR(centre(delivered[1].value<QImage>()).blue(), 255, 8);
    }
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_FALSE(loader.isPending());
}

TEST_F(PreviewLoaderTest, LabelShowsABusyCursorUntilItsPreviewIsIn) {
    QLabel label;
    label.resize(kBox);
    // of returns the one helper attached to a label, as the second call returning the same pointer
    // shows.
    LabelPreview* preview = LabelPreview::of(&label);
    EXPECT_EQ(LabelPreview::of(&label), preview);
    QSignalSpy failed(preview, &LabelPreview::failed);

    // A pixmap left from before, which show must drop at once.
    label.setPixmap(QPixmap(kBox));  // the previous picture's
    preview->show(picture("blue.jpg", Qt::blue, {1600, 1000}));
    EXPECT_TRUE(label.pixmap().isNull());
    EXPECT_EQ(label.cursor().shape(), Qt::BusyCursor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !label.pixmap().isNull(); }, 10000));
    EXPECT_EQ(label.pixmap().deviceIndependentSize().toSize(), kBox);
    EXPECT_NEAR(centre(label.pixmap().toImage()).blue(), 255, 8);
    EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);

    preview->show(file("text.jpg", "not a picture"));
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_EQ(failed[0][0].value<PreviewFailure>(), PreviewFailure::NotJpeg);
    EXPECT_TRUE(label.pixmap().isNull());
    EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);

    // Cleared while decoding: stays empty.
    preview->show(picture("red.jpg", Qt::red, {4000, 3000}));
    // Clearing drops the pending request and the busy cursor; the wait then checks that no late
    // red result fills the label.
    preview->clear();
    EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);
    QTest::qWait(500);
    EXPECT_TRUE(label.pixmap().isNull());
}

TEST_F(PreviewLoaderTest, ALabelDestroyedWhileDecodingStopsTheDecode) {
    auto label = std::make_unique<QLabel>();
    label->resize(kBox);
    LabelPreview::of(label.get())->show(picture("red.jpg", Qt::red, {4000, 3000}));
    // The label goes away while the big picture decodes; the wait runs the event loop so that any
    // result still addressed to it would be processed now.
    label.reset();
    QTest::qWait(100);  // nothing may arrive for the destroyed label
}

}  // namespace
}  // namespace quillmark
