#pragma once

#include <QString>

#include "texts/messages.h"

namespace quillmark {

// A text of the window in its two languages (UTF-8 literals).
struct Bilingual {
    const char* english;
    const char* french;
    QString in(int language) const
    {
        return QString::fromUtf8(language == kEnglish ? english : french);
    }
};

// A message of the shared table as the window shows it.
inline QString messageText(MessageId id, int language)
{
    const std::string_view text = message(id, language);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

namespace texts {
inline constexpr Bilingual password{"Password", "Mot de passe"};
inline constexpr Bilingual passwordCaps{"Password [MAJ]", "Mot de passe [MAJ]"};
inline constexpr Bilingual passwordCount{"Password ~ ", "Mot de passe ~ "};
inline constexpr Bilingual passwordCapsCount{"Password [MAJ] ~ ", "Mot de passe [MAJ] ~ "};
inline constexpr const char* passwordLimitOne = "/80 character";
inline constexpr const char* passwordLimitMany = "/80 characters";
inline constexpr Bilingual textResting{"Text ~ ", "Texte ~ "};
inline constexpr Bilingual charactersResting{" characters resting", " caractères restant"};
inline constexpr Bilingual characterResting{" character resting", " caractères restant"};
inline constexpr Bilingual selectAPicture{"Select a picture", "Sélectionnez une image"};
inline constexpr Bilingual erasePictureQuestion{"Are you shure you want to erase this picture ?",
                                                "Êtes-vous sûr de vouloir effacer cette image ?"};
inline constexpr Bilingual pictureFilter{"Image file JPEG (*.jpg)|*.jpg;*.jpeg",
                                         "Fichier image JPEG (*.jpg)|*.jpg;*.jpeg"};
// Failures that the shared message table has no entry for.
inline constexpr Bilingual cannotWritePicture{"The picture cannot be written",
                                              "L'image ne peut pas être écrite"};
inline constexpr Bilingual cannotReadPicture{"The picture cannot be read",
                                             "L'image ne peut pas être lue"};
inline constexpr Bilingual publicKeyModeMissing{
    "The public-key mode needs the key window, which this build does not have yet",
    "Le mode clef publique a besoin de la fenêtre des clefs, absente de cette version"};
}  // namespace texts

}  // namespace quillmark
