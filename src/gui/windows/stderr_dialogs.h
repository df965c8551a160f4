#pragma once

#include "windows/dialog_service.h"

namespace quillmark {

// Dialogs for a run without a user at the screen (a script importing public keys): each message
// is written to the standard error stream as a line, questions are answered No and the picture
// dialog is cancelled.
class StderrDialogService final : public DialogService {
public:
    void error(const QString& text) override;
    void information(const QString& text) override;
    bool confirm(const QString& text) override;
    std::optional<QString> choosePicture(const QString& filter) override;
};

}  // namespace quillmark
