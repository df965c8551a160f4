/*
 * Runs Qt's open and save file dialogs over owningWindow(parent), with filters passed through
 * qtFileFilter, and turns a cancelled dialog into an empty optional. chooseFileToOpen serves both
 * QtFileDialogs::openFile and QtDialogService::choosePicture. saveFile builds its own dialog so
 * that it can set the default suffix and leave out the overwrite question.
 */
#include "windows/file_dialogs.h"

#include <QFileDialog>

#include "windows/dialog_service.h"
#include "windows/window_placement.h"

namespace quillmark {

std::optional<QString> chooseFileToOpen(QWidget* parent, const QString& filter) {
    const QString path = QFileDialog::getOpenFileName(owningWindow(parent), QString(), QString(),
                                                      qtFileFilter(filter));
    // getOpenFileName returns an empty path when the user cancels.
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

std::optional<QString> QtFileDialogs::openFile(const QString& filter) {
    return chooseFileToOpen(parent_, filter);
}

std::optional<QString> QtFileDialogs::saveFile(const QString& filter, const QString& proposedName,
                                               const QString& defaultSuffix) {
    QFileDialog dialog(owningWindow(parent_));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(qtFileFilter(filter));
    dialog.setDefaultSuffix(defaultSuffix);
    // The replace question is left to the caller: exportPublicKey asks once the extension has been
    // added to the name.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(proposedName);
    // The emptiness check keeps front() from being called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

}  // namespace quillmark
