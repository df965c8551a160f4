#pragma once

#include <QString>

#include "windows/window_texts.h"

namespace quillmark {

// The caption of a password field's frame: "Password", with " [MAJ]" while Caps Lock is on, and
// once something is typed the count: "Password ~ 8/80 characters" ("/80 character" below 2).
inline QString passwordCaption(qsizetype count, bool capsLock, Language language) {
    if (count == 0) {
        return qtText(capsLock ? texts::passwordCaps : texts::password, language);
    }
    return qtText(capsLock ? texts::passwordCapsCount : texts::passwordCount, language) +
           QString::number(count) +
           QString::fromLatin1(count < 2 ? texts::passwordLimitOne : texts::passwordLimitMany);
}

}  // namespace quillmark
