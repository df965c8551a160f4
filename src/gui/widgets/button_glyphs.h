#pragma once

#include <QIcon>

namespace quillmark {

// Small glyphs painted at start-up (no image files to load): a closed padlock for HIDE, an open
// one for SHOW, and the two language flags.
QIcon closedPadlockGlyph();
QIcon openPadlockGlyph();
QIcon frenchFlagGlyph();
QIcon englishFlagGlyph();

}  // namespace quillmark
