/*
 * Raises the key window's message boxes and file dialogs over whichever window owner() picks at
 * the moment of each call. The three message kinds share runMessageBox. It titles the box with the
 * application's display name, sets the default button, widens the box through widenForTitle and
 * runs it modally. File choices go to the file dialog helpers with the same owner.
 */
#include "windows/key_window_dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace quillmark {
namespace {

// What a title bar takes besides the title: the window's icon, its buttons and their margins.
constexpr int kTitleBarRoom = 120;

QMessageBox::StandardButton runMessageBox(QWidget* owner, QMessageBox::Icon icon,
                                          const QString& text, QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, buttons, owner);
    box.setDefaultButton(defaultButton);
    // Comes after the constructor has given the box its title, text and buttons, as widenForTitle
    // requires.
    widenForTitle(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void widenForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    // Example: a title 180 pixels wide gives a 300-pixel spacer, which spans every column of a new
    // bottom row so the box is not laid out narrower than that; a box without a grid layout is
    // left as it is.
    const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    // A row of its own, under the buttons, holds the box at least that wide.
    grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

QWidget* KeyWindowDialogs::owner() const {
    // The owner is chosen on each call. A dialog raised while the key window is hidden lands over
    // its parent's top-level window, and a hidden key window with no parent still owns the dialog.
    if (!keyWindow_.isVisible() && keyWindow_.parentWidget() != nullptr) {
        return keyWindow_.parentWidget()->window();
    }
    return &keyWindow_;
}

void KeyWindowDialogs::error(const QString& text) {
    runMessageBox(owner(), QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

void KeyWindowDialogs::information(const QString& text) {
    runMessageBox(owner(), QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool KeyWindowDialogs::confirm(const QString& text) {
    // Any answer other than Yes, including the default No, returns false.
    return runMessageBox(owner(), QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> KeyWindowDialogs::choosePicture(const QString& filter) {
    return chooseFileToOpen(owner(), filter);
}

std::optional<QString> KeyWindowDialogs::openFile(const QString& filter) {
    return QtFileDialogs(owner()).openFile(filter);
}

std::optional<QString> KeyWindowDialogs::saveFile(const QString& filter,
                                                  const QString& proposedName,
                                                  const QString& defaultSuffix) {
    return QtFileDialogs(owner()).saveFile(filter, proposedName, defaultSuffix);
}

}  // namespace quillmark
