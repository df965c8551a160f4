/*
 * Implements the dialog service for runs with no one at the screen. Every message becomes one line
 * on standard error, confirmations answer false, and a picture choice returns nothing.
 */
#include "windows/stderr_dialogs.h"

#include <cstdio>

namespace quillmark {
namespace {

void report(const QString& text) {
    const QByteArray line = text.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    // Flushed at once, so each line appears even if the process ends right after.
    std::fflush(stderr);
}

}  // namespace

void StderrDialogService::error(const QString& text) { report(text); }

void StderrDialogService::information(const QString& text) { report(text); }

bool StderrDialogService::confirm(const QString& text) {
    report(text);
    return false;
}

std::optional<QString> StderrDialogService::choosePicture(const QString&) { return std::nullopt; }

}  // namespace quillmark
