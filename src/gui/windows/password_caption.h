#pragma once

#include <QString>

#include "windows/window_texts.h"

namespace quillmark {

// The caption of a password field's frame: "Password", with " [MAJ]" while Caps Lock is on, and
// once something is typed the count: "Password ~ 8/80 characters" ("/80 character" below 2).
inline QString passwordCaption(qsizetype count, bool capsLock, int language)
{
    if (count == 0) {
        return (capsLock ? texts::passwordCaps : texts::password).in(language);
    }
    return (capsLock ? texts::passwordCapsCount : texts::passwordCount).in(language)
        + QString::number(count)
        + QString::fromLatin1(count < 2 ? texts::passwordLimitOne : texts::passwordLimitMany);
}

}  // namespace quillmark
