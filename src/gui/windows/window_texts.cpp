#include "windows/window_texts.h"

namespace quillmark {

QString fullMessageCaption(int language)
{
    return texts::textResting.in(language) + QString::fromLatin1(texts::fullCount)
        + texts::charactersResting.in(language);
}

QString passwordPromptCaption(bool capsLock, int language)
{
    QString caption = texts::enterPassword.in(language);
    if (capsLock) {
        caption += QString::fromLatin1(texts::capsLockMark);
    }
    return caption;
}

}  // namespace quillmark
