#pragma once

// A key window made for tests: recording dialogs, file dialogs that answer as told, a Caps Lock
// the test sets, key files and settings in a scratch folder; and ways to answer the modal
// password prompt.

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui_test_support.h"
#include "key_fixtures.h"
#include "windows/file_dialogs.h"
#include "windows/key_window.h"
#include "windows/text_conversion.h"

namespace quillmark::test {

class RecordingFileDialogs final : public FileDialogs {
public:
    std::optional<QString> openFile(const QString& filter) override {
        openFilter = filter;
        return next(opens);
    }
    std::optional<QString> saveFile(const QString& filter, const QString& proposedName,
                                    const QString& defaultSuffix) override {
        saveFilter = filter;
        proposed = proposedName;
        suffix = defaultSuffix;
        return next(saves);
    }

    // What the dialogs answer next; nullopt (or nothing queued) is a cancel.
    std::deque<std::optional<QString>> opens;
    std::deque<std::optional<QString>> saves;
    QString openFilter;
    QString saveFilter;
    QString proposed;
    QString suffix;

private:
    static std::optional<QString> next(std::deque<std::optional<QString>>& answers) {
        if (answers.empty() || !answers.front()) {
            if (!answers.empty()) answers.pop_front();
            return std::nullopt;
        }
        const QString answer = *answers.front();
        answers.pop_front();
        return answer;
    }
};

// How a test ends the password prompt once it is on screen.
enum class PromptAnswer { ClickOk, PressEnter, ClickCancel, PressEscape };

// Types password into the prompt of window as soon as it is shown modally, then ends it;
// whileShown runs first, with the prompt on screen.
inline void answerPrompt(KeyWindow& window, const QString& password,
                         PromptAnswer answer = PromptAnswer::ClickOk,
                         std::function<void()> whileShown = nullptr) {
    QTimer::singleShot(0, &window, [&window, password, answer, whileShown] {
        if (!window.isVisible() || window.panel() != KeyWindow::Panel::Prompt) {
            ADD_FAILURE() << "the prompt is not shown";
            return;
        }
        if (whileShown) {
            whileShown();
        }
        QTest::keyClicks(window.promptEdit, password);
        switch (answer) {
        case PromptAnswer::ClickOk: QTest::mouseClick(window.okButton, Qt::LeftButton); break;
        case PromptAnswer::PressEnter: QTest::keyClick(window.promptEdit, Qt::Key_Return); break;
        case PromptAnswer::ClickCancel:
            QTest::mouseClick(window.cancelButton, Qt::LeftButton);
            break;
        case PromptAnswer::PressEscape: QTest::keyClick(window.promptEdit, Qt::Key_Escape); break;
        }
        if (window.isVisible()) {
            ADD_FAILURE() << "the prompt stays open";
            window.reject();
        }
    });
}

inline std::filesystem::path scratchPath(const ScratchHome& home, const char* name) {
    return toPath(home.path(QString::fromLatin1(name)));
}

class KeyWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<KeyWindow>(files, dialogs, fileDialogs,
                                             [caps = capsLock] { return *caps; });
    }

    std::vector<QString> shownTexts(ShownDialog::Kind kind) const {
        std::vector<QString> texts;
        for (const ShownDialog& shown : dialogs->shown) {
            if (shown.kind == kind) texts.push_back(shown.text);
        }
        return texts;
    }
    std::vector<QString> errors() const { return shownTexts(ShownDialog::Kind::Error); }

    ScratchHome home;
    KeyFiles files{scratchPath(home, "data")};
    std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
    std::shared_ptr<RecordingFileDialogs> fileDialogs = std::make_shared<RecordingFileDialogs>();
    std::shared_ptr<bool> capsLock = std::make_shared<bool>(false);
    std::unique_ptr<KeyWindow> window;
};

}  // namespace quillmark::test
