/*
 * Shared fixture for main-window tests. WindowTest builds a MainWindow through the program's own
 * options, but with single-instance mode off and Caps Lock read from a shared flag the test flips.
 * URL opening is recorded instead of performed, and data folders sit under a scratch home. The
 * recording dialogs both hand queued picture paths to the open button and log each shown dialog.
 * Helpers click, type, read the status text and settings, and wait on the finish timer.
 */
#pragma once

// A main window made for tests: recording dialogs, a Caps Lock the test sets, settings and
// files in a scratch folder, and a small JPEG picture to open.

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "gui_test_support.h"
#include "platform/lock_state_source.h"
#include "widgets/limited_text_edit.h"
#include "windows/main_window.h"

namespace quillmark::test {

class SettableLocks final : public LockStateSource {
public:
    // Shares the flag with the fixture, so a later change to capsLock is seen on the next query.
    explicit SettableLocks(std::shared_ptr<bool> caps) : caps_(std::move(caps)) {}
    // Only Caps Lock can read as on; every other key reports off.
    bool isOn(LockKey key) const override { return key == LockKey::CapsLock && *caps_; }

private:
    std::shared_ptr<bool> caps_;
};

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives an empty array, which looks the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the window asked the desktop to open.
struct RecordingOpener {
    std::vector<QUrl> opened;
    // Handed back to the window from each open request, so a test can make opening fail.
    bool succeeds = true;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = makeWindow();
        window->show();
        picture = home.path(QStringLiteral("photo.jpg"));
        writePicture(picture);
    }

    // A window as the program makes it; settings written before are applied as it starts.
    std::unique_ptr<MainWindow> makeWindow() {
        WindowOptions options;
        options.singleInstance = false;
        // Each window made gets its own SettableLocks over the one shared flag, so a window
        // rebuilt by makeWindow sees the same Caps Lock.
        options.lockStateSource = [caps = capsLock] {
            return std::make_unique<SettableLocks>(caps);
        };
        // Captures the shared pointer by value, so the recorder stays alive as long as the window
        // keeps the callback.
        options.openUrl = [opener = opener](const QUrl& url) {
            opener->opened.push_back(url);
            return opener->succeeds;
        };
        options.dataFolders = {home.path(QStringLiteral("program"))};
        return std::make_unique<MainWindow>(dialogs, windowHooks, options);
    }

    WindowHooks windowHooks;  // set before SetUp runs

    static void writePicture(const QString& path) {
        QImage image(320, 200, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 200));
        ASSERT_TRUE(image.save(path, "JPEG", 85));
    }

    void open(const QString& path) {
        // Queued for the recording dialogs to hand back when the click makes the window ask for a
        // picture.
        dialogs->pictures.push_back(path);
        QTest::mouseClick(window->openButton, Qt::LeftButton);
    }

    void chooseSymmetric() { QTest::mouseClick(window->symmetricRadio, Qt::LeftButton); }

    // Key presses carrying each character (any character, not only ASCII).
    static void type(QWidget* field, const QString& text) {
        for (const QChar c : text) {
            // ASCII letters and digits get their upper-case key code; every other character is
            // sent as Key_unknown with the character carried in the event text.
            const Qt::Key key = c.unicode() < 0x80 && c.isLetterOrNumber()
                                    ? static_cast<Qt::Key>(c.toUpper().unicode())
                                    : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, field, key, QString(c), Qt::NoModifier);
        }
    }

    QString status() const { return window->statusText->text(); }

    // Same INI format, scope and name as storeSetting, so a test reads back from the same file it
    // seeds.
    QVariant setting(const char* name) const {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                           QStringLiteral("Quillmark_ORVELANE"));
        return settings.value(QString::fromLatin1(name));
    }

    // Static so it can be called before SetUp makes the window, whose settings are applied as it
    // starts.
    static void storeSetting(const char* name, const QVariant& value) {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                           QStringLiteral("Quillmark_ORVELANE"));
        settings.setValue(QString::fromLatin1(name), value);
    }

    // Lets the one-second timer fire.
    void waitForFinishTimer() {
        // Fails the test if no timeout arrives within three seconds.
        ASSERT_TRUE(QSignalSpy(window->finishTimer, &QTimer::timeout).wait(3000));
    }

    std::vector<QString> errors() const {
        std::vector<QString> texts;
        for (const ShownDialog& shown : dialogs->shown) {
            if (shown.kind == ShownDialog::Kind::Error) texts.push_back(shown.text);
        }
        return texts;
    }

    ScratchHome home;
    // Shared pointers let the window's callbacks and the fixture see the same recorders.
    std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
    std::shared_ptr<bool> capsLock = std::make_shared<bool>(false);
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    std::unique_ptr<MainWindow> window;
    QString picture;
};

}  // namespace quillmark::test
