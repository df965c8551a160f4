#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "texts/bilingual_text.h"
#include "texts/language.h"
#include "texts/user_error.h"

namespace quillmark {

// The user-visible texts of the hide and show pipelines. The front ends show them as they
// stand; the key texts are in texts/key_messages.h.
namespace texts {

// Hide checks, in the order the pipelines run them.
inline constexpr BilingualText noImageOpened{"You have no image opened", "Aucune image ouverte"};
inline constexpr BilingualText noTextToHide{"You have no text to hide", "Aucun texte à cacher"};
inline constexpr BilingualText passwordTooShort{
    "Your password must be over 6 characters",
    "Votre mot de passe doit avoir au moins 6 caractères"};
// More than 80 characters: the length takes two digits.
inline constexpr BilingualText passwordTooLong{
    "Your password must have at most 80 characters",
    "Votre mot de passe doit avoir au plus 80 caractères"};
inline constexpr BilingualText mustChoosePublicKey{"Your must choose a public key",
                                                   "Vous devez choisir une clef publique"};
inline constexpr BilingualText alreadyHidden{"Your message is already hide",
                                             "Votre message est déjà caché"};
// Refused: the password's key schedule is weak.
inline constexpr BilingualText weakPassword{
    "This password gives a weak encryption key, please choose another one",
    "Ce mot de passe donne une clef de chiffrement faible, choisissez-en un autre"};
// The payload does not fit the comment segment.
inline constexpr BilingualText messageTooLong{"Your message is too long",
                                              "Votre message est trop long"};

// Show failures.
inline constexpr BilingualText noMessage{"There no message in this picture",
                                         "Il n'y a aucun message dans cette image"};
inline constexpr BilingualText badPassword{"Bad password", "Mauvais mot de passe"};
// The key opens the archive, but its message expands beyond what a message can be.
inline constexpr BilingualText messageTooLargeToOpen{
    "The message in this picture is too large to open",
    "Le message de cette image est trop grand pour être ouvert"};
// The key opens the archive, but what it holds is not what hide writes: the payload was changed.
inline constexpr BilingualText messageDamaged{
    "The message in this picture is damaged: it was changed after it was hidden",
    "Le message de cette image est endommagé : il a été modifié après avoir été caché"};

// Status texts.
inline constexpr BilingualText coding{"Coding...", "Codage..."};
inline constexpr BilingualText codingDone{"Coding and hide done", "Codage et camouflage effectués"};
inline constexpr BilingualText decoding{"Decoding...", "Decodage..."};
inline constexpr BilingualText decodingDone{"Decoding and show done",
                                            "Decodage et affichage effectués"};
inline constexpr BilingualText textRestingFull{"Text ~ 30 000 characters resting",
                                               "Texte ~ 30 000 caractères restant"};

// Pictures that cannot carry a comment.
// The file does not start with FF D8.
inline constexpr BilingualText notAJpeg{"This file is not a JPEG picture",
                                        "Ce fichier n'est pas une image JPEG"};
// The file ends before its scan header.
inline constexpr BilingualText jpegTruncated{"This JPEG picture ends before its image data",
                                             "Cette image JPEG s'arrête avant ses données d'image"};
// No C0-CF segment before the scan header: nowhere to put a comment.
inline constexpr BilingualText jpegNoFrameHeader{
    "This JPEG picture has no frame header before its image data, so no comment can be placed "
    "in it",
    "Cette image JPEG n'a pas d'en-tête de trame avant ses données d'image, aucun commentaire ne "
    "peut y être placé"};

// A destination that is neither a file, a FIFO nor a character device (a socket, a disk).
inline constexpr BilingualText notAFileToWrite{
    "This is not a file that can be written", "Ce n'est pas un fichier dans lequel on peut écrire"};

// Text conversion at the edges.
inline constexpr BilingualText unrepresentableCharacter{
    "Your message holds a character that Windows-1252 cannot store",
    "Votre message contient un caractère que Windows-1252 ne peut pas enregistrer"};
inline constexpr BilingualText invalidUtf8{"The text is not valid UTF-8",
                                           "Le texte n'est pas de l'UTF-8 valide"};
// A password character that cannot be stored. The text names neither the character nor its
// place, so no part of the password is shown.
inline constexpr BilingualText passwordUnrepresentableCharacter{
    "Your password holds a character that Windows-1252 cannot store",
    "Votre mot de passe contient un caractère que Windows-1252 ne peut pas enregistrer"};

// The picture prompt of the window; a picture path equal to it names no picture.
inline constexpr BilingualText selectAPicture{"Select a picture", "Sélectionnez une image"};

// Bounds and warnings of hostile or foreign input.
// The limit of a message: 30 000 characters as stored, a line break counting two.
inline constexpr BilingualText messageOverLimit{
    "Your message is too long: 30 000 characters at most, a line break counting as two",
    "Votre message est trop long : 30 000 caractères au plus, un saut de ligne comptant pour "
    "deux"};
// Shown with a message that was stored without encryption.
inline constexpr BilingualText notEnciphered{
    "Warning: this message was stored without encryption, anyone could read or change it",
    "Attention : ce message a été enregistré sans chiffrement, n'importe qui pouvait le lire ou "
    "le modifier"};

// The report of a successful hide: %1 the written file, %2 and %3 the old and new sizes.
inline constexpr BilingualText messageHidden{
    "The message is hide in the picture:\n%1\nOld file size: %2 bytes\nNew file size: %3 bytes",
    "Le message est caché dans l'image:\n%1\nTaille de l'ancien fichier: %2 bits\nTaille du "
    "nouveau fichier: %3 bytes"};

}  // namespace texts

// The report shown after a successful hide. Sizes are whole numbers grouped by thousandsSeparator.
std::string hideReport(std::string_view writtenFile, std::uint64_t oldSize, std::uint64_t newSize,
                       Language language, std::string_view thousandsSeparator = ",");

// 1234567 -> "1,234,567" with separator ",".
std::string groupThousands(std::uint64_t value, std::string_view separator);

}  // namespace quillmark
