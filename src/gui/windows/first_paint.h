#pragma once

#include <functional>

class QWidget;

namespace quillmark {

// Runs `work` once, from the event loop, after `window` has painted for the first time: for
// start-up work that the first sight of the window does not need. Nothing runs if the window
// goes before it paints.
void afterFirstPaint(QWidget& window, std::function<void()> work);

}  // namespace quillmark
