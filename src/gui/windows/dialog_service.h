#pragma once

#include <memory>
#include <optional>

#include <QMessageBox>
#include <QString>

class QWidget;

namespace quillmark {

// The window's modal dialogs, behind one seam so that tests can answer them and read what was
// shown: an error with one OK button, an information report, a Yes/No confirmation, and the
// picture open dialog.
class DialogService {
public:
    virtual ~DialogService() = default;

    virtual void error(const QString& text) = 0;
    virtual void information(const QString& text) = 0;
    // True for Yes.
    virtual bool confirm(const QString& text) = 0;
    // The chosen file's full path, or nothing when the user cancels. `filter` is in the
    // "description|pattern;pattern" form.
    virtual std::optional<QString> choosePicture(const QString& filter) = 0;
};

// The dialogs the user sees, modal over the window of `parent` (owningWindow: the main window
// while parent's own window is hidden) and centred on it.
class QtDialogService final : public DialogService {
public:
    explicit QtDialogService(QWidget* parent) : parent_(parent) {}

    void error(const QString& text) override;
    void information(const QString& text) override;
    bool confirm(const QString& text) override;
    std::optional<QString> choosePicture(const QString& filter) override;

private:
    QWidget* parent_;
};

// A message box over owner's window with the application's name as title, made at least wide
// enough for a window manager to show that title whole beside its buttons.
std::unique_ptr<QMessageBox> messageBox(QWidget* owner, QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons);

// "Image file JPEG (*.jpg)|*.jpg;*.jpeg" -> "Image file JPEG (*.jpg *.jpeg)": the description
// keeps its text without a trailing pattern list, followed by every pattern.
QString qtFileFilter(const QString& filter);

}  // namespace quillmark
