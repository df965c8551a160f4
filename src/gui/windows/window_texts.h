#pragma once

#include <QString>

#include "texts/messages.h"

namespace quillmark {

// A text of the windows in its two languages (UTF-8 literals).
struct Bilingual {
    const char* english;
    const char* french;
    QString in(int language) const
    {
        return QString::fromUtf8(language == kEnglish ? english : french);
    }
    bool matches(const QString& text) const
    {
        return text == QString::fromUtf8(english) || text == QString::fromUtf8(french);
    }
};

// A message of the shared table as the windows show it.
inline QString messageText(MessageId id, int language)
{
    const std::string_view text = message(id, language);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Texts that the windows compose or read while they run. Captions that only the language switch
// sets live in the language table (language_table.cpp), which refers to these where both meet.
namespace texts {
inline constexpr Bilingual password{"Password", "Mot de passe"};
inline constexpr Bilingual passwordCaps{"Password [MAJ]", "Mot de passe [MAJ]"};
inline constexpr Bilingual passwordCount{"Password ~ ", "Mot de passe ~ "};
inline constexpr Bilingual passwordCapsCount{"Password [MAJ] ~ ", "Mot de passe [MAJ] ~ "};
inline constexpr const char* passwordLimitOne = "/80 character";
inline constexpr const char* passwordLimitMany = "/80 characters";

// The message caption: "Text ~ ", the characters left, then the suffix. The French suffix is
// plural whatever the count, as the full caption "Texte ~ 30 000 caractères restants" reads.
inline constexpr Bilingual textResting{"Text ~ ", "Texte ~ "};
inline constexpr Bilingual charactersResting{" characters resting", " caractères restants"};
inline constexpr Bilingual characterResting{" character resting", " caractères restants"};
// The count of the full caption, written as the window first shows it.
inline constexpr const char* fullCount = "30 000";

inline constexpr Bilingual selectAPicture{"Select a picture", "Sélectionnez une image"};
inline constexpr Bilingual erasePictureQuestion{"Are you shure you want to erase this picture ?",
                                                "Êtes-vous sûr de vouloir effacer cette image ?"};
inline constexpr Bilingual pictureFilter{"Image file JPEG (*.jpg)|*.jpg;*.jpeg",
                                         "Fichier image JPEG (*.jpg)|*.jpg;*.jpeg"};

// The key window's password prompt; with Caps Lock on, followed by " [MAJ]".
inline constexpr Bilingual enterPassword{"Enter your password", "Entrez votre mot de passe"};
inline constexpr const char* capsLockMark = " [MAJ]";
// The key window's open and save dialogs share one filter.
inline constexpr Bilingual publicKeyFileFilter{"Public Key File|*.pkey",
                                               "Fichier Clef Publique|*.pkey"};

// Failures that the shared message table has no entry for; a detail follows after ": ".
inline constexpr Bilingual cannotWritePicture{"The picture cannot be written",
                                              "L'image ne peut pas être écrite"};
inline constexpr Bilingual cannotReadPicture{"The picture cannot be read",
                                             "L'image ne peut pas être lue"};
inline constexpr Bilingual cannotErasePicture{"The picture cannot be erased",
                                              "L'image ne peut pas être effacée"};
inline constexpr Bilingual helpPageMissing{"The help page cannot be found",
                                           "La page d'aide est introuvable"};
inline constexpr Bilingual cannotOpenAddress{"No program of the desktop could open",
                                             "Aucun programme du bureau n'a pu ouvrir"};
inline constexpr Bilingual publicKeyModeMissing{
    "The public-key mode needs the key window, which this build does not have yet",
    "Le mode clef publique a besoin de la fenêtre des clefs, absente de cette version"};
}  // namespace texts

// "Text ~ 30 000 characters resting" in the language.
QString fullMessageCaption(int language);

// The key window's prompt label, marked while Caps Lock is on.
QString passwordPromptCaption(bool capsLock, int language);

}  // namespace quillmark
