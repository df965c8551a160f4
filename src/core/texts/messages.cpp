#include "texts/messages.h"

#include <utility>

namespace quillmark {
namespace {

struct Texts {
    std::string_view english;
    std::string_view french;
};

Texts textsOf(MessageId id) {
    switch (id) {
    case MessageId::NoImageOpened:
        return {"You have no image opened", "Aucune image ouverte"};
    case MessageId::NoTextToHide:
        return {"You have no text to hide", "Aucun texte à cacher"};
    case MessageId::PasswordTooShort:
        return {"Your password must be over 6 characters",
                "Votre mot de passe doit avoir au moins 6 caractères"};
    case MessageId::PasswordTooLong:
        return {"Your password must have at most 80 characters",
                "Votre mot de passe doit avoir au plus 80 caractères"};
    case MessageId::MustChoosePublicKey:
        return {"Your must choose a public key", "Vous devez choisir une clef publique"};
    case MessageId::AlreadyHidden:
        return {"Your message is already hide", "Votre message est déjà caché"};
    case MessageId::WeakPassword:
        return {"This password gives a weak encryption key, please choose another one",
                "Ce mot de passe donne une clef de chiffrement faible, choisissez-en un autre"};
    case MessageId::MessageTooLong:
        return {"Your message is too long", "Votre message est trop long"};
    case MessageId::NoMessage:
        return {"There no message in this picture", "Il n'y a aucun message dans cette image"};
    case MessageId::BadPassword:
        return {"Bad password", "Mauvais mot de passe"};
    case MessageId::Coding:
        return {"Coding...", "Codage..."};
    case MessageId::CodingDone:
        return {"Coding and hide done", "Codage et camouflage effectués"};
    case MessageId::Decoding:
        return {"Decoding...", "Decodage..."};
    case MessageId::DecodingDone:
        return {"Decoding and show done", "Decodage et affichage effectués"};
    case MessageId::TextRestingFull:
        return {"Text ~ 30 000 characters resting", "Texte ~ 30 000 caractères restant"};
    case MessageId::NotAJpeg:
        return {"This file is not a JPEG picture", "Ce fichier n'est pas une image JPEG"};
    case MessageId::JpegTruncated:
        return {"This JPEG picture ends before its image data",
                "Cette image JPEG s'arrête avant ses données d'image"};
    case MessageId::JpegNoFrameHeader:
        return {"This JPEG picture has no frame header before its image data, so no comment "
                "can be placed in it",
                "Cette image JPEG n'a pas d'en-tête de trame avant ses données d'image, aucun "
                "commentaire ne peut y être placé"};
    case MessageId::UnrepresentableCharacter:
        return {"Your message holds a character that Windows-1252 cannot store",
                "Votre message contient un caractère que Windows-1252 ne peut pas enregistrer"};
    case MessageId::InvalidUtf8:
        return {"The text is not valid UTF-8", "Le texte n'est pas de l'UTF-8 valide"};
    case MessageId::SelectAPicture:
        return {"Select a picture", "Sélectionnez une image"};
    case MessageId::PasswordUnrepresentableCharacter:
        return {"Your password holds a character that Windows-1252 cannot store",
                "Votre mot de passe contient un caractère que Windows-1252 ne peut pas enregistrer"};
    }
    return {"Unknown error", "Erreur inconnue"};
}

}  // namespace

std::string_view message(MessageId id, int language) {
    const Texts texts = textsOf(id);
    return language == kEnglish ? texts.english : texts.french;
}

std::string groupThousands(std::uint64_t value, std::string_view separator) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

std::string hideReport(std::string_view writtenFile, std::uint64_t oldSize, std::uint64_t newSize,
                       int language, std::string_view thousandsSeparator) {
    const std::string oldText = groupThousands(oldSize, thousandsSeparator);
    const std::string newText = groupThousands(newSize, thousandsSeparator);
    std::string report;
    if (language == kEnglish) {
        report.append("The message is hide in the picture:\n").append(writtenFile);
        report.append("\nOld file size: ").append(oldText).append(" bytes");
        report.append("\nNew file size: ").append(newText).append(" bytes");
    } else {
        report.append("Le message est caché dans l'image:\n").append(writtenFile);
        report.append("\nTaille de l'ancien fichier: ").append(oldText).append(" bits");
        report.append("\nTaille du nouveau fichier: ").append(newText).append(" bytes");
    }
    return report;
}

EUserError::EUserError(MessageId id, std::string detail)
    : std::runtime_error(detail.empty() ? std::string(message(id, kEnglish))
                                        : std::string(message(id, kEnglish)) + ": " + detail),
      id_(id),
      detail_(std::move(detail)) {}

std::string EUserError::text(int language) const {
    std::string result(message(id_, language));
    if (!detail_.empty()) result.append(": ").append(detail_);
    return result;
}

}  // namespace quillmark
