#include "windows/window_texts.h"

namespace quillmark {

QString fullMessageCaption(int language)
{
    return texts::textResting.in(language) + QString::fromLatin1(texts::fullCount)
        + texts::charactersResting.in(language);
}

QString previewFailureText(PreviewFailure failure, int language)
{
    switch (failure) {
    case PreviewFailure::NotJpeg:
        return texts::previewNotJpeg.in(language);
    case PreviewFailure::Truncated:
        return texts::previewTruncated.in(language);
    case PreviewFailure::Damaged:
        return texts::previewDamaged.in(language);
    case PreviewFailure::TooLarge:
        return texts::previewTooLarge.in(language);
    case PreviewFailure::Unreadable:
        return texts::previewUnreadable.in(language);
    case PreviewFailure::Cancelled:
        break;
    }
    return {};
}

QString passwordPromptCaption(bool capsLock, int language)
{
    QString caption = texts::enterPassword.in(language);
    if (capsLock) {
        caption += QString::fromLatin1(texts::capsLockMark);
    }
    return caption;
}

QString errorText(const std::exception& error, const QString& context, int language)
{
    if (const auto* user = dynamic_cast<const EUserError*>(&error)) {
        return QString::fromStdString(user->text(language));
    }
    return context + QStringLiteral(": ") + QString::fromLocal8Bit(error.what());
}

}  // namespace quillmark
