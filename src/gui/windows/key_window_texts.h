#pragma once

#include <span>

#include "windows/window_texts.h"

class QWidget;

namespace quillmark {

// The key window's texts in both languages.
namespace keytexts {
inline constexpr Bilingual listCaption{"Public keys", "Clefs publiques"};
inline constexpr Bilingual creationCaption{"Create public/private keys", "Créer clefs publique/privée"};
inline constexpr Bilingual enterPassword{"Enter your password:", "Entrez votre mot de passe:"};
inline constexpr Bilingual enterPasswordCaps{"Enter your password: [MAJ]",
                                             "Entrez votre mot de passe: [MAJ]"};
inline constexpr Bilingual openFilter{"Public Key File|*.pkey", "Fichier Clef Public|*.pkey"};
inline constexpr Bilingual saveFilter{"Public Key File|*.pkey", "Fichier Clef Publique|*.pkey"};
inline constexpr const char* publicKeySuffix = "pkey";
// Questions and failures the shared message table has no entry for. %1 of replaceKeyPair is
// " (owner <e-mail>)" or nothing when the pair's owner cannot be read.
inline constexpr Bilingual replaceKeyPair{
    "You already have a key pair%1.\nReplace it with a new one? The former pair is kept as a "
    "backup in the folder \"Personal Keys\".",
    "Vous avez déjà une paire de clefs%1.\nLa remplacer par une nouvelle ? L'ancienne paire est "
    "conservée en copie dans le dossier \"Personal Keys\"."};
inline constexpr Bilingual replaceExport{"The file %1 already exists.\nDo you want to replace it?",
                                         "Le fichier %1 existe déjà.\nVoulez-vous le remplacer ?"};
inline constexpr Bilingual unstorableOwner{
    "A name, e-mail adress or password cannot hold the character %1",
    "Un nom, une adresse e-mail ou un mot de passe ne peut pas contenir le caractère %1"};
inline constexpr Bilingual storeNotRead{"The public key store cannot be read",
                                        "Le fichier des clefs publiques ne peut pas être lu"};
inline constexpr Bilingual storeNotWritten{"The public key store cannot be written",
                                           "Le fichier des clefs publiques ne peut pas être écrit"};
inline constexpr Bilingual privateKeyUnreadable{"Your private key cannot be read",
                                                "Votre clef privée ne peut pas être lue"};
inline constexpr Bilingual keyPairNotWritten{"Your key pair cannot be written",
                                             "Votre paire de clefs ne peut pas être écrite"};
inline constexpr Bilingual exportNotWritten{"Your public key cannot be exported",
                                            "Votre clef publique ne peut pas être exportée"};
}  // namespace keytexts

// A control's text that the language switch sets, found by the control's name; a width
// (English, French) goes with it when the two texts need different room.
struct ControlText {
    const char* control;
    Bilingual text;
    int englishWidth = 0;
    int frenchWidth = 0;
};

// The key window's part of the language switch.
inline constexpr ControlText kKeyWindowTexts[] = {
    {"Button3", {"CREATE KEY", "CREER CLEF"}},
    {"GroupBox1", {"Name", "Nom"}},
    {"GroupBox2", {"E-mail adress", "Adresse e-mail"}},
    {"GroupBox3", {"Password", "Mot de passe"}},
    {"CheckBox1", {"Hide the password", "Cacher le mot de passe"}, 137, 167},
    {"Label2", {"Enter your password", "Entrez votre mot de passe"}},
    {"CheckBox2", {"Hide the password", "Cacher le mot de passe"}, 137, 167},
    {"Button5", {"Cancel", "Annuler"}},
};

// Sets each listed control below root (a button, group box or label) to its text and width in
// the language; controls that are not there are passed over.
void applyControlTexts(QWidget& root, std::span<const ControlText> texts, int language);

}  // namespace quillmark
