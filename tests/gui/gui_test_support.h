#pragma once

// Shared by the window's tests: one QApplication per test program (offscreen unless the
// program asks for something else before it starts), scratch folders, and dialogs that record
// what they show and answer as told.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include "windows/dialog_service.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace quillmark::test {

// Run before the application is made (a test program that needs its own display adds one).
inline std::vector<std::function<void()>>& beforeApplication() {
    static std::vector<std::function<void()>> steps;
    return steps;
}

// Run once the application is gone (to end that display).
inline std::vector<std::function<void()>>& afterApplication() {
    static std::vector<std::function<void()>> steps;
    return steps;
}

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        for (const auto& step : beforeApplication()) {
            step();
        }
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        application_ = std::make_unique<QApplication>(argc_, argv_);
        QApplication::setApplicationDisplayName(QStringLiteral("Quillmark"));
    }
    void TearDown() override {
        application_.reset();
        for (const auto& step : afterApplication()) {
            step();
        }
    }

private:
    int argc_ = 1;
    char name_[16] = "quillmark_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

inline const auto* const kQtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

// Points settings, the single-instance lock, the user's data and cache folders and the system's
// data folders at fresh folders for the test's life.
class ScratchHome {
public:
    ScratchHome() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(systemData()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("cache"))));
        for (const char* folder : {"config", "runtime", "data", "system-data", "cache"}) {
            QDir(dir_.path()).mkpath(QString::fromLatin1(folder));
        }
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // QSettings keeps the first user folder it saw for the whole process.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           dir_.filePath(QStringLiteral("config")));
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString runtime() const { return dir_.filePath(QStringLiteral("runtime")); }
    QString dataHome() const { return dir_.filePath(QStringLiteral("data")); }
    QString systemData() const { return dir_.filePath(QStringLiteral("system-data")); }

private:
    QTemporaryDir dir_;
};

struct ShownDialog {
    enum class Kind { Error, Information, Confirmation };
    Kind kind;
    QString text;
};

class RecordingDialogs final : public DialogService {
public:
    void error(const QString& text) override { shown.push_back({ShownDialog::Kind::Error, text}); }
    void information(const QString& text) override {
        shown.push_back({ShownDialog::Kind::Information, text});
    }
    bool confirm(const QString& text) override {
        shown.push_back({ShownDialog::Kind::Confirmation, text});
        return nextAnswer;
    }
    std::optional<QString> choosePicture(const QString& filter) override {
        lastFilter = filter;
        if (pictures.empty()) {
            return std::nullopt;
        }
        const std::optional<QString> picture = pictures.front();
        pictures.pop_front();
        return picture;
    }

    QString lastText() const { return shown.empty() ? QString() : shown.back().text; }

    std::vector<ShownDialog> shown;
    bool nextAnswer = true;
    // What the open dialog answers next; nullopt is a cancel.
    std::deque<std::optional<QString>> pictures;
    QString lastFilter;
};

}  // namespace quillmark::test
