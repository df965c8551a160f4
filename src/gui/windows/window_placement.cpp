/*
 * Finds the visible window that a dialog belongs to, and centres a dialog on a window or on a
 * screen's available area. A null owner from owningWindow sends centreOn to the dialog's own
 * screen.
 */
#include "windows/window_placement.h"

#include <QApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace quillmark {

QWidget* owningWindow(QWidget* concerned) {
    QWidget* window = concerned != nullptr ? concerned->window() : nullptr;
    while (window != nullptr && !window->isVisible()) {
        // Climbs from window to window: a hidden dialog whose parent sits in a shown main window
        // yields that main window.
        window = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
    }
    if (window != nullptr) {
        return window;
    }
    QWidget* active = QApplication::activeWindow();
    // The active window must also be visible, or the result is null.
    return active != nullptr && active->isVisible() ? active : nullptr;
}

void centreOn(QWidget& dialog, const QWidget* owner) {
    if (owner == nullptr || !owner->isVisible()) {
        centreOnScreen(dialog, owner != nullptr ? owner->screen() : dialog.screen());
        return;
    }
    QRect frame = dialog.frameGeometry();
    // frameGeometry includes the title bar, and move() places the frame's top-left, so the whole
    // frame is centred.
    frame.moveCenter(owner->frameGeometry().center());
    dialog.move(frame.topLeft());
}

void centreOnScreen(QWidget& window, const QScreen* screen) {
    if (screen != nullptr) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

}  // namespace quillmark
