/*
 * Composes the window texts that depend on the language. It covers the number locale, the full
 * message caption, preview failure texts, the password prompt and error reports. Each picks one
 * side of a bilingual text through qtText.
 */
#include "windows/window_texts.h"

#include "message/password_pipeline.h"
#include "texts/user_error.h"

namespace quillmark {
namespace {

// The maximum message length as an int, for QLocale::toString; the limit must fit in an int.
constexpr int kMessageLength = static_cast<int>(kMaximumMessageLength);

}  // namespace

QLocale windowLocale(Language language) {
    // Any language other than English gets the French locale.
    return language == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                         : QLocale(QLocale::French, QLocale::France);
}

QString fullMessageCaption(Language language) {
    // Built from three parts: for a limit of 1500, English gives "Text ~ 1,500 characters
    // resting".
    return qtText(texts::textResting, language) + windowLocale(language).toString(kMessageLength) +
           qtText(texts::charactersResting, language);
}

QString previewFailureText(PreviewFailure failure, Language language) {
    switch (failure) {
    case PreviewFailure::NotJpeg: return qtText(texts::previewNotJpeg, language);
    case PreviewFailure::Truncated: return qtText(texts::previewTruncated, language);
    case PreviewFailure::Damaged: return qtText(texts::previewDamaged, language);
    case PreviewFailure::TooLarge: return qtText(texts::previewTooLarge, language);
    case PreviewFailure::Unreadable: return qtText(texts::previewUnreadable, language);
    // A cancelled preview returns the empty text, as do values outside the listed cases, so the
    // caller shows no message.
    case PreviewFailure::Cancelled: break;
    }
    return {};
}

QString passwordPromptCaption(bool capsLock, Language language) {
    QString caption = qtText(texts::enterPassword, language);
    if (capsLock) {
        // The mark is ASCII, so decoding it as Latin-1 keeps it as written.
        caption += QString::fromLatin1(texts::capsLockMark);
    }
    return caption;
}

bool matches(const BilingualText& text, const QString& value) {
    // Checking both languages lets a caption set before a language switch still match.
    return value == qtText(text, Language::English) || value == qtText(text, Language::French);
}

QString errorText(const std::exception& error, const QString& context, Language language) {
    // A UserError carries its own text in each language, so the context is dropped. Any other
    // exception shows the context, ": " and what(), decoded with the local 8-bit encoding.
    if (const auto* user = dynamic_cast<const UserError*>(&error)) {
        return QString::fromStdString(user->in(language));
    }
    return context + QStringLiteral(": ") + QString::fromLocal8Bit(error.what());
}

}  // namespace quillmark
