// The window while previews decode: HIDE does not wait for the pixels, and a file that cannot
// be previewed says so in the status bar, in the current language.
#include <QFileInfo>

#include "preview/label_preview.h"
#include "window_fixture.h"
#include "windows/window_texts.h"

namespace quillmark {
namespace {

using test::WindowTest;

constexpr int kWaitMs = 10000;

class PreviewStatusTest : public WindowTest {
protected:
    LabelPreview* preview() const { return LabelPreview::of(window->previewLabel); }

    bool waitForPreview() const {
        return QTest::qWaitFor([this] { return !preview()->isPending(); }, kWaitMs);
    }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
};

TEST_F(PreviewStatusTest, HidePressedWhileAPreviewDecodesWorks) {
    open(picture);
    ASSERT_TRUE(preview()->isPending());
    chooseSymmetric();
    type(window->passwordEdit, QStringLiteral("secret7"));
    type(window->messageEdit, QStringLiteral("hello"));
    type(window->destinationEdit, QStringLiteral("out"));

    QTest::mouseClick(window->hideButton, Qt::LeftButton);
    ASSERT_TRUE(errors().empty()) << errors().front().toStdString();
    EXPECT_EQ(status(), QStringLiteral("Coding and hide done"));
    EXPECT_TRUE(QFileInfo::exists(home.path(QStringLiteral("out.jpg"))));

    // The preview still lands, on the picture it was asked for, and leaves the status alone.
    ASSERT_TRUE(waitForPreview());
    EXPECT_FALSE(window->previewLabel->pixmap().isNull());
    EXPECT_EQ(status(), QStringLiteral("Coding and hide done"));
}

TEST_F(PreviewStatusTest, AFileThatCannotBePreviewedSaysWhyInTheCurrentLanguage) {
    const QByteArray jpeg = test::readAll(picture);
    const struct {
        const char* name;
        QByteArray bytes;
        PreviewFailure failure;
    } cases[] = {
        {"not JPEG", QByteArrayLiteral("Just some text, not a picture.\n"),
         PreviewFailure::NotJpeg},
        {"truncated", jpeg.left(jpeg.size() / 2), PreviewFailure::Truncated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = home.path(QStringLiteral("bad.jpg"));
        writeFile(path, c.bytes);
        window->englishFlagButton->click();
        open(path);
        ASSERT_TRUE(waitForPreview());
        EXPECT_EQ(status(), previewFailureText(c.failure, Language::English));
        EXPECT_TRUE(window->previewLabel->pixmap().isNull());

        window->frenchFlagButton->click();
        EXPECT_EQ(status(), previewFailureText(c.failure, Language::French));

        // A picture that previews clears the text.
        open(picture);
        EXPECT_TRUE(status().isEmpty());
        ASSERT_TRUE(waitForPreview());
        EXPECT_TRUE(status().isEmpty());
    }
    EXPECT_TRUE(errors().empty());

    // Clear all forgets the failure with the picture.
    open(home.path(QStringLiteral("bad.jpg")));
    ASSERT_TRUE(waitForPreview());
    ASSERT_FALSE(status().isEmpty());
    window->clearAllAction->trigger();
    EXPECT_TRUE(status().isEmpty());
}

}  // namespace
}  // namespace quillmark
