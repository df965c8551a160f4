#pragma once

class QScreen;
class QWidget;

namespace quillmark {

// Where windows and dialogs go on the screen.

// The window that a dialog raised on behalf of `concerned` belongs to: concerned's own window
// when it shows, else the nearest of its parents' windows that shows, else the application's
// active window; null when none shows.
QWidget* owningWindow(QWidget* concerned);

// Moves `dialog` so that its frame is centred on the frame of `owner`, or on owner's screen
// (dialog's own when owner is null) when owner does not show; nothing without a screen.
void centreOn(QWidget& dialog, const QWidget* owner);

// Moves window to the middle of screen's available area, its frame included once it has one;
// nothing without a screen.
void centreOnScreen(QWidget& window, const QScreen* screen);

}  // namespace quillmark
