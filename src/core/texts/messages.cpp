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
    case MessageId::MessageOverLimit:
        return {"Your message is too long: 30 000 characters at most, a line break counting as two",
                "Votre message est trop long : 30 000 caractères au plus, un saut de ligne "
                "comptant pour deux"};
    case MessageId::NotEnciphered:
        return {"Warning: this message was stored without encryption, anyone could read or "
                "change it",
                "Attention : ce message a été enregistré sans chiffrement, n'importe qui pouvait "
                "le lire ou le modifier"};
    case MessageId::NameMissing:
        return {"You must enter a name", "Vous devez entrer un nom"};
    case MessageId::EmailMissing:
        return {"You must enter an e-mail adress", "Vous devez entrer une adresse e-mail"};
    case MessageId::EmailInvalid:
        return {"Your e-mail adress is not valid", "Votre adresse e-mail n'est pas valide"};
    case MessageId::NameTooLong:
        return {"Your name must have at most 100 characters",
                "Votre nom doit avoir au plus 100 caractères"};
    case MessageId::EmailTooLong:
        return {"Your e-mail adress must have at most 100 characters",
                "Votre adresse e-mail doit avoir au plus 100 caractères"};
    case MessageId::OwnerHasControlCharacter:
        return {"A name or e-mail adress cannot hold a line break or a control character",
                "Un nom ou une adresse e-mail ne peut contenir ni saut de ligne ni caractère de "
                "contrôle"};
    case MessageId::KeysCreated:
        return {"Your public and private keys are now created",
                "Vos clefs publique et privée sont créées"};
    case MessageId::KeyCreationFailed:
        return {"No valid key pair could be made, please try again",
                "Aucune paire de clefs valide n'a pu être faite, veuillez réessayer"};
    case MessageId::KeyPairExists:
        return {"You already have a key pair", "Vous avez déjà une paire de clefs"};
    case MessageId::KeyPairNotWritten:
        return {"The new key pair could not be written; your former key pair is kept",
                "La nouvelle paire de clefs n'a pas pu être écrite ; votre ancienne paire de "
                "clefs est conservée"};
    case MessageId::PrivateKeyMissing:
        return {"Your private key is abstent or corrupted\nYou must create a new key pair",
                "Votre clef privée est abstente ou corrompue\nVous devez créer un nouvelle paire "
                "de clefs"};
    case MessageId::NoKeyCreated:
        return {"You have no key created", "Vous n'avez aucune clef créée"};
    case MessageId::ExportSourceMissing:
        return {"Source file absent or corrupted\nYou must create a new key pair",
                "Fichier source absent ou corrompu\nVous devez créer une nouvelle paire de clefs"};
    case MessageId::KeyExported:
        return {"Your public key was exported", "Votre clef publique a été exportée"};
    case MessageId::ExportFileExists:
        return {"This file already exists", "Ce fichier existe déjà"};
    case MessageId::PublicKeyFileUnreadable:
        return {"This file is not a public key file, or it is damaged",
                "Ce fichier n'est pas un fichier de clef publique, ou il est endommagé"};
    case MessageId::PublicKeyFileIncomplete:
        return {"This public key file does not hold a name, an e-mail adress and a key",
                "Ce fichier de clef publique ne contient pas un nom, une adresse e-mail et une "
                "clef"};
    case MessageId::PublicKeyInvalid:
        return {"The key in this file is not a valid public key",
                "La clef de ce fichier n'est pas une clef publique valide"};
    case MessageId::KeyAlreadyEntered:
        return {"This public key is already entered", "Cette clef public est déjà entrée"};
    case MessageId::KeyArchived:
        return {"The new public key is archived", "La nouvelle clef est archivée"};
    case MessageId::KeyStoreCorrupt:
        return {"The public key store is damaged and is left unchanged",
                "Le fichier des clefs publiques est endommagé et reste inchangé"};
    case MessageId::KeyNotInStore:
        return {"This public key is no longer in the store",
                "Cette clef publique n'est plus dans le fichier des clefs"};
    case MessageId::RecipientKeyInvalid:
        return {"The recipient's public key is invalid or damaged",
                "La clef publique du destinataire est invalide ou endommagée"};
    case MessageId::KeyListName:
        return {"Name", "Nom"};
    case MessageId::KeyListEmail:
        return {"E-mail", "E-mail"};
    case MessageId::KeyListKey:
        return {"Key", "Clef"};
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
