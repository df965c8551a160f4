#pragma once

#include <optional>

#include <QString>

#include "windows/dialog_service.h"
#include "windows/file_dialogs.h"

class QMessageBox;
class QWidget;

namespace quillmark {

// The dialogs the user sees from the key window, modal over the window they concern: the key
// window while it is on screen, else the window it belongs to (the export runs from the main
// window's menu with the key window hidden, and a box over a window never shown would sit at the
// screen's corner). Each dialog is centred on that window; message boxes are wide enough for
// their title.
class KeyWindowDialogs final : public DialogService, public FileDialogs {
public:
    // keyWindow outlives this object.
    explicit KeyWindowDialogs(QWidget& keyWindow) : keyWindow_(keyWindow) {}

    // The window a dialog raised now is parented to and centred on: the key window when it is
    // visible, else its parent window, else the key window.
    QWidget* owner() const;

    void error(const QString& text) override;
    void information(const QString& text) override;
    // Yes or No, No the default.
    bool confirm(const QString& text) override;
    std::optional<QString> choosePicture(const QString& filter) override;
    std::optional<QString> openFile(const QString& filter) override;
    std::optional<QString> saveFile(const QString& filter, const QString& proposedName,
                                    const QString& defaultSuffix) override;

private:
    QWidget& keyWindow_;
};

// Widens box so that a window manager's title bar shows its whole title beside the bar's
// buttons; call it once the box has its title, texts and buttons.
void widenForTitle(QMessageBox& box);

}  // namespace quillmark
