#pragma once

#include "texts/bilingual_text.h"

namespace quillmark::texts {

// The user-visible texts of the keys: the user's key pair, its files, the public key store,
// hiding for a recipient.

// Checks of a new key pair's owner and password, in their order (then passwordTooShort and
// passwordTooLong of texts/messages.h).
inline constexpr BilingualText nameMissing{"You must enter a name", "Vous devez entrer un nom"};
inline constexpr BilingualText emailMissing{"You must enter an e-mail adress",
                                            "Vous devez entrer une adresse e-mail"};
inline constexpr BilingualText emailInvalid{"Your e-mail adress is not valid",
                                            "Votre adresse e-mail n'est pas valide"};
// Over 100 characters.
inline constexpr BilingualText nameTooLong{"Your name must have at most 100 characters",
                                           "Votre nom doit avoir au plus 100 caractères"};
inline constexpr BilingualText emailTooLong{
    "Your e-mail adress must have at most 100 characters",
    "Votre adresse e-mail doit avoir au plus 100 caractères"};
inline constexpr BilingualText ownerHasControlCharacter{
    "A name or e-mail adress cannot hold a line break or a control character",
    "Un nom ou une adresse e-mail ne peut contenir ni saut de ligne ni caractère de contrôle"};

// The key pair.
inline constexpr BilingualText keysCreated{"Your public and private keys are now created",
                                           "Vos clefs publique et privée sont créées"};
// No valid pair after the bounded attempts.
inline constexpr BilingualText keyCreationFailed{
    "No valid key pair could be made, please try again",
    "Aucune paire de clefs valide n'a pu être faite, veuillez réessayer"};
// A key pair is there and is not to be replaced.
inline constexpr BilingualText keyPairExists{"You already have a key pair",
                                             "Vous avez déjà une paire de clefs"};
// Writing failed; the former pair is kept.
inline constexpr BilingualText keyPairNotWritten{
    "The new key pair could not be written; your former key pair is kept",
    "La nouvelle paire de clefs n'a pas pu être écrite ; votre ancienne paire de clefs est "
    "conservée"};
// Writing the first pair failed; nothing is left of it.
inline constexpr BilingualText keyPairNotCreated{"The key pair could not be written",
                                                 "La paire de clefs n'a pas pu être écrite"};
inline constexpr BilingualText privateKeyMissing{
    "Your private key is abstent or corrupted\nYou must create a new key pair",
    "Votre clef privée est abstente ou corrompue\nVous devez créer un nouvelle paire de clefs"};
inline constexpr BilingualText noKeyCreated{"You have no key created",
                                            "Vous n'avez aucune clef créée"};

// Exporting the public key.
inline constexpr BilingualText exportSourceMissing{
    "Source file absent or corrupted\nYou must create a new key pair",
    "Fichier source absent ou corrompu\nVous devez créer une nouvelle paire de clefs"};
inline constexpr BilingualText keyExported{"Your public key was exported",
                                           "Votre clef publique a été exportée"};
// The export's file exists and is not to be replaced.
inline constexpr BilingualText exportFileExists{"This file already exists",
                                                "Ce fichier existe déjà"};

// Public key files (.pkey).
// A file that cannot be read or does not decode.
inline constexpr BilingualText publicKeyFileUnreadable{
    "This file is not a public key file, or it is damaged",
    "Ce fichier n'est pas un fichier de clef publique, ou il est endommagé"};
// A file whose text is not three lines.
inline constexpr BilingualText publicKeyFileIncomplete{
    "This public key file does not hold a name, an e-mail adress and a key",
    "Ce fichier de clef publique ne contient pas un nom, une adresse e-mail et une clef"};
inline constexpr BilingualText publicKeyInvalid{
    "The key in this file is not a valid public key",
    "La clef de ce fichier n'est pas une clef publique valide"};
// The limits of a new key pair's owner, applied to imported files.
inline constexpr BilingualText publicKeyNameTooLong{
    "The name in this public key file has more than 100 characters",
    "Le nom de ce fichier de clef publique a plus de 100 caractères"};
inline constexpr BilingualText publicKeyEmailTooLong{
    "The e-mail adress in this public key file has more than 100 characters",
    "L'adresse e-mail de ce fichier de clef publique a plus de 100 caractères"};
inline constexpr BilingualText publicKeyOwnerHasControlCharacter{
    "The name or e-mail adress in this public key file holds a line break or a control "
    "character",
    "Le nom ou l'adresse e-mail de ce fichier de clef publique contient un saut de ligne ou un "
    "caractère de contrôle"};
// The file named for import is not there.
inline constexpr BilingualText publicKeyFileMissing{"This file does not exist",
                                                    "Ce fichier n'existe pas"};

// The public key store (Keys.dat).
inline constexpr BilingualText keyAlreadyEntered{"This public key is already entered",
                                                 "Cette clef public est déjà entrée"};
inline constexpr BilingualText keyArchived{"The new public key is archived",
                                           "La nouvelle clef est archivée"};
// The store exists but does not decode; it is left unchanged.
inline constexpr BilingualText keyStoreCorrupt{
    "The public key store is damaged and is left unchanged",
    "Le fichier des clefs publiques est endommagé et reste inchangé"};
// The store is a folder, a named pipe or a device: it is refused without reading it.
inline constexpr BilingualText keyStoreNotAFile{
    "The public key store is not a regular file and is left unchanged",
    "Le fichier des clefs publiques n'est pas un fichier ordinaire et reste inchangé"};
// The store with the new entry would be larger than its reader accepts.
inline constexpr BilingualText keyStoreFull{
    "The public key store cannot grow beyond 16 MiB: the key is not added",
    "Le fichier des clefs publiques ne peut pas dépasser 16 Mio : la clef n'est pas ajoutée"};
// The entry to delete is no longer stored.
inline constexpr BilingualText keyNotInStore{
    "This public key is no longer in the store",
    "Cette clef publique n'est plus dans le fichier des clefs"};
// Hiding for a key that gives no session key.
inline constexpr BilingualText recipientKeyInvalid{
    "The recipient's public key is invalid or damaged",
    "La clef publique du destinataire est invalide ou endommagée"};

// Column headers of the public key list.
inline constexpr BilingualText keyListName{"Name", "Nom"};
inline constexpr BilingualText keyListEmail{"E-mail", "E-mail"};
inline constexpr BilingualText keyListKey{"Key", "Clef"};

}  // namespace quillmark::texts
