#pragma once

#include <optional>

#include <QString>

class QWidget;

namespace quillmark {

// The file dialogs of the key window, behind one seam so that tests can answer them. Filters are
// in the "description|pattern;pattern" form.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // The chosen file's full path, or nothing when the user cancels.
    virtual std::optional<QString> openFile(const QString& filter) = 0;
    // The full path to save under, proposedName offered first; defaultSuffix is added when the
    // typed name has no extension. Nothing when the user cancels. It does not ask before
    // replacing a file: the caller asks once the name is final.
    virtual std::optional<QString> saveFile(const QString& filter, const QString& proposedName,
                                            const QString& defaultSuffix) = 0;
};

// The open dialog the user sees, modal over parent's window (owningWindow) and centred on it: the
// chosen file's full path, or nothing when the user cancels.
std::optional<QString> chooseFileToOpen(QWidget* parent, const QString& filter);

// The dialogs the user sees, modal over the window of `parent` (owningWindow).
class QtFileDialogs final : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent) : parent_(parent) {}

    std::optional<QString> openFile(const QString& filter) override;
    std::optional<QString> saveFile(const QString& filter, const QString& proposedName,
                                    const QString& defaultSuffix) override;

private:
    QWidget* parent_;
};

}  // namespace quillmark
