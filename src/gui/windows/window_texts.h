#pragma once

#include <exception>
#include <string_view>

#include <QLocale>
#include <QString>

#include "preview/preview_result.h"
#include "texts/bilingual_text.h"
#include "texts/key_messages.h"
#include "texts/language.h"
#include "texts/messages.h"

namespace quillmark {

// A text as the windows show it.
inline QString qtText(const BilingualText& text, Language language) {
    const std::string_view shown = text.in(language);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

// True when value is the text in either language.
bool matches(const BilingualText& text, const QString& value);

// An error as the windows report it: a UserError in the user's language, anything else as
// context, ": " and its own description.
QString errorText(const std::exception& error, const QString& context, Language language);

// Texts that the windows compose or read while they run. Captions that only the language switch
// sets live in the language table (language_table.cpp), which refers to these where both meet.
namespace texts {
inline constexpr BilingualText password{"Password", "Mot de passe"};
inline constexpr BilingualText passwordCaps{"Password [MAJ]", "Mot de passe [MAJ]"};
inline constexpr BilingualText passwordCount{"Password ~ ", "Mot de passe ~ "};
// The key creation's second password field.
inline constexpr BilingualText passwordConfirmation{"Confirm the password",
                                                    "Confirmez le mot de passe"};
inline constexpr BilingualText passwordCapsCount{"Password [MAJ] ~ ", "Mot de passe [MAJ] ~ "};
inline constexpr const char* passwordLimitOne = "/80 character";
inline constexpr const char* passwordLimitMany = "/80 characters";

// The message caption: "Text ~ ", the characters left (windowLocale), then the suffix. The
// French suffix is plural whatever the count, as the full caption "Texte ~ 30 000 caractères
// restants" reads.
inline constexpr BilingualText textResting{"Text ~ ", "Texte ~ "};
inline constexpr BilingualText charactersResting{" characters resting", " caractères restants"};
inline constexpr BilingualText characterResting{" character resting", " caractères restants"};

inline constexpr BilingualText erasePictureQuestion{
    "Are you shure you want to erase this picture ?",
    "Êtes-vous sûr de vouloir effacer cette image ?"};
inline constexpr BilingualText pictureFilter{"Image file JPEG (*.jpg)|*.jpg;*.jpeg",
                                             "Fichier image JPEG (*.jpg)|*.jpg;*.jpeg"};

// The key window's password prompt; with Caps Lock on, followed by " [MAJ]".
inline constexpr BilingualText enterPassword{"Enter your password:", "Entrez votre mot de passe:"};
inline constexpr const char* capsLockMark = " [MAJ]";
// The key window's save (export) and open (import) dialogs; their French descriptions differ.
inline constexpr BilingualText publicKeyFileFilter{"Public Key File|*.pkey",
                                                   "Fichier Clef Publique|*.pkey"};
inline constexpr BilingualText publicKeyOpenFilter{"Public Key File|*.pkey",
                                                   "Fichier Clef Public|*.pkey"};
inline constexpr const char* publicKeySuffix = "pkey";
// The key window's captions, one per panel it opens on.
inline constexpr BilingualText keyListCaption{"Public keys", "Clefs publiques"};
inline constexpr BilingualText keyCreationCaption{"Create public/private keys",
                                                  "Créer clefs publique/privée"};
// Questions of the key window. %1 of replaceKeyPair is " (owner <e-mail>)", or nothing when the
// pair's owner cannot be read; %1 of replaceExport is the file.
inline constexpr BilingualText replaceKeyPair{
    "You already have a key pair%1.\nReplace it with a new one? The former pair is kept as a "
    "backup in the folder \"Personal Keys\".",
    "Vous avez déjà une paire de clefs%1.\nLa remplacer par une nouvelle ? L'ancienne paire est "
    "conservée en copie dans le dossier \"Personal Keys\"."};
inline constexpr BilingualText replaceExport{
    "The file %1 already exists.\nDo you want to replace it?",
    "Le fichier %1 existe déjà.\nVoulez-vous le remplacer ?"};
// %1 and %2 are the entry's name and e-mail address.
inline constexpr BilingualText deletePublicKeyQuestion{
    "Delete the public key of %1 <%2>?\nMessages for this correspondent can no longer be hidden "
    "until the key is added again.",
    "Supprimer la clef publique de %1 <%2> ?\nAucun message ne pourra plus être caché pour ce "
    "correspondant avant que sa clef soit ajoutée à nouveau."};
// Key creation takes the password twice.
inline constexpr BilingualText passwordsDiffer{
    "The password and its confirmation are not the same",
    "Le mot de passe et sa confirmation ne sont pas identiques"};
// %1 names the character and where it stands.
inline constexpr BilingualText ownerUnrepresentableCharacter{
    "A name or e-mail adress cannot hold the character %1",
    "Un nom ou une adresse e-mail ne peut pas contenir le caractère %1"};

// SHOW in the mode that cannot open the picture's message: which mode does.
inline constexpr BilingualText chooseAsymmetric{
    "This picture holds a message for a public key: choose Asymmetric",
    "Cette image contient un message destiné à une clef publique : choisissez Asymétrique"};
inline constexpr BilingualText chooseSymmetric{
    "This picture holds a message hidden with a password: choose Symmetric",
    "Cette image contient un message caché par un mot de passe : choisissez Symétrique"};

// Failures that the core's text tables have no entry for; a detail follows after ": ".
inline constexpr BilingualText cannotWritePicture{"The picture cannot be written",
                                                  "L'image ne peut pas être écrite"};
inline constexpr BilingualText cannotReadPicture{"The picture cannot be read",
                                                 "L'image ne peut pas être lue"};
inline constexpr BilingualText cannotErasePicture{"The picture cannot be erased",
                                                  "L'image ne peut pas être effacée"};
inline constexpr BilingualText helpPageMissing{"The help page cannot be found",
                                               "La page d'aide est introuvable"};
inline constexpr BilingualText cannotOpenAddress{"No program of the desktop could open",
                                                 "Aucun programme du bureau n'a pu ouvrir"};
inline constexpr BilingualText keyStoreNotRead{
    "The public key store cannot be read", "Le fichier des clefs publiques ne peut pas être lu"};
inline constexpr BilingualText keyStoreNotWritten{
    "The public key store cannot be written",
    "Le fichier des clefs publiques ne peut pas être écrit"};
inline constexpr BilingualText privateKeyUnreadable{"Your private key cannot be read",
                                                    "Votre clef privée ne peut pas être lue"};
inline constexpr BilingualText cannotWriteKeyPair{"Your key pair cannot be written",
                                                  "Votre paire de clefs ne peut pas être écrite"};
inline constexpr BilingualText exportNotWritten{"Your public key cannot be exported",
                                                "Votre clef publique ne peut pas être exportée"};
// Why the opened file has no preview, in the status bar as soon as the preview fails.
inline constexpr BilingualText previewNotJpeg{
    "No preview: this file is not a JPEG picture",
    "Pas de visualisation : ce fichier n'est pas une image JPEG"};
inline constexpr BilingualText previewTruncated{"No preview: the picture is truncated",
                                                "Pas de visualisation : l'image est tronquée"};
inline constexpr BilingualText previewDamaged{"No preview: the picture is damaged",
                                              "Pas de visualisation : l'image est endommagée"};
inline constexpr BilingualText previewTooLarge{"No preview: the picture is too large",
                                               "Pas de visualisation : l'image est trop grande"};
inline constexpr BilingualText previewUnreadable{
    "No preview: the file cannot be read", "Pas de visualisation : le fichier ne peut pas être lu"};
}  // namespace texts

// Numbers as the window writes them in the language: "30,000" in English, "30 000" in French.
QLocale windowLocale(Language language);

// "Text ~ 30,000 characters resting" in the language (windowLocale).
QString fullMessageCaption(Language language);

// The status text for a picture that cannot be previewed (empty for a cancelled preview).
QString previewFailureText(PreviewFailure failure, Language language);

// The key window's prompt label, marked while Caps Lock is on.
QString passwordPromptCaption(bool capsLock, Language language);

}  // namespace quillmark
