/*
 * Holds every text the language switch sets as one constant array, and finds an entry by window,
 * control and role. Each entry names a window and a control by their object names, the role saying
 * which property of the control gets the text, along with the English and French text. An entry
 * such as messageGroup's carries an empty text and a function that composes the caption for the
 * language instead. applyLanguage walks the whole array through languageTable, while languageEntry
 * serves code that reads a single text when it needs it.
 */
#include "windows/language_table.h"

#include <stdexcept>
#include <string>

namespace quillmark {
namespace {

using enum TextRole;
namespace names = window_names;

// A control may appear more than once under different roles, as passwordEdit with an
// AccessibleName and an AccessibleDescription, or previewLabel with a Hint and an AccessibleName.
// Window, control and role together tell entries apart, and languageEntry returns the first entry
// with a given triple. Filter entries name file dialogs that exist only while they run, so
// applyLanguage usually finds no such control and the filter is read from this table then. Entries
// are applied in array order.
const LanguageEntry kTable[] = {
    // Main window. Its "Options" and "?" menus and the flags' hints keep their texts. An "&"
    // marks the mnemonic (Alt and the letter); no two of a language share a letter.
    {names::main, "maskPasswordAction", Caption, {"&Masked password", "&Mot de passe masqué"}},
    {names::main, "erasePictureAction", Caption, {"&Erase picture", "&Effacer image"}},
    {names::main, "clearAllAction", Caption, {"&Clear all", "&Tout effacer"}},
    {names::main, "toolsMenu", Caption, {"&Tools", "O&utils"}},
    {names::main, "createKeyAction", Caption, {"&Create key", "&Créer clef"}},
    {names::main, "exportKeyAction", Caption, {"&Export key", "&Exporter clef"}},
    {names::main, "keysAction", Caption, {"&Keys", "C&lefs"}},
    {names::main, "helpAction", Caption, {"&Help", "&Aide"}},
    {names::main, "aboutAction", Caption, {"&About", "A &propos de"}},
    {names::main, "websiteAction", Caption, {"&Website", "&Site web"}},
    {names::main, "encryptionGroup", Caption, {"Type of encryption", "Type de cryptage"}},
    {names::main,
     "asymmetricRadio",
     Caption,
     {"Asymmetric (public/private keys)", "Asymétrique (clefs publique/privée)"}},
    {names::main,
     "symmetricRadio",
     Caption,
     {"Symmetric (secret key)", "Symétrique (clef secrète)"}},
    {names::main, "recipientGroup", Caption, {"Public key choice", "Choix clef publique"}},
    // The window counts the typed password into this caption again (onPasswordEdited).
    {names::main, "passwordGroup", Caption, texts::password},
    {names::main, "pictureGroup", Caption, {"Picture", "Image"}},
    {names::main, "destinationGroup", Caption, {"Destination name", "Nom de destination"}},
    {names::main, "pictureNameEdit", Prompt, texts::selectAPicture},
    {names::main, "openButton", Caption, {"O&pen", "Ou&vrir"}},
    {names::main, "previewLabel", Hint, {"Preview", "Visualisation"}},
    // The window counts a typed message into this caption again (onMessageEdited).
    {names::main, "messageGroup", Caption, {}, fullMessageCaption},
    {names::main, "hideButton", Caption, {"&HIDE", "&CACHER"}},
    {names::main, "showButton", Caption, {"&SHOW", "&MONTRER"}},
    {names::main, "openPictureDialog", Filter, texts::pictureFilter},
    // Names for screen readers: each field is called by its group box's plain caption.
    {names::main, "recipientCombo", AccessibleName, {"Public key choice", "Choix clef publique"}},
    {names::main, "recipientList", AccessibleName, {"Public key choice", "Choix clef publique"}},
    {names::main, "passwordEdit", AccessibleName, texts::password},
    {names::main,
     "passwordEdit",
     AccessibleDescription,
     {"The password that enciphers and deciphers the message, at least 6 characters",
      "Le mot de passe qui chiffre et déchiffre le message, 6 caractères au moins"}},
    {names::main, "messageEdit", AccessibleName, {"Message", "Message"}},
    {names::main,
     "messageEdit",
     AccessibleDescription,
     {"The message to hide in the picture, or the message shown from it",
      "Le message à cacher dans l'image, ou le message qui en est montré"}},
    {names::main, "pictureNameEdit", AccessibleName, {"Picture", "Image"}},
    {names::main, "destinationEdit", AccessibleName, {"Destination name", "Nom de destination"}},
    {names::main, "previewLabel", AccessibleName, {"Preview", "Visualisation"}},
    {names::main, "statusText", AccessibleName, {"Status", "Etat"}},
    {names::main, "frenchFlagButton", AccessibleName, {"French", "Français"}},
    {names::main,
     "frenchFlagButton",
     AccessibleDescription,
     {"Shows the windows in French", "Affiche les fenêtres en français"}},
    {names::main, "englishFlagButton", AccessibleName, {"English", "Anglais"}},
    {names::main,
     "englishFlagButton",
     AccessibleDescription,
     {"Shows the windows in English", "Affiche les fenêtres en anglais"}},
    {names::main, "websiteLink", AccessibleName, {"Website", "Site web"}},
    {names::main,
     "websiteLink",
     AccessibleDescription,
     {"Opens the web site of Quillmark in your browser",
      "Ouvre le site web de Quillmark dans votre navigateur"}},

    // Key window. Its "Add", "Delete" and "OK" buttons keep their texts; the prompt's "Cancel"
    // is switched.
    {names::keys, "createButton", Caption, {"CREATE KEY", "CREER CLEF"}},
    {names::keys, "nameGroup", Caption, {"Name", "Nom"}},
    {names::keys, "emailGroup", Caption, {"E-mail adress", "Adresse e-mail"}},
    {names::keys, "passwordGroup", Caption, texts::password},
    {names::keys, "confirmPasswordGroup", Caption, texts::passwordConfirmation},
    {names::keys, "hidePasswordCheck", Caption, {"Hide the password", "Cacher le mot de passe"}},
    {names::keys, "promptLabel", Caption, texts::enterPassword},
    {names::keys,
     "promptEdit",
     AccessibleName,
     {"Password of your key pair", "Mot de passe de votre paire de clefs"}},
    {names::keys,
     "promptHidePasswordCheck",
     Caption,
     {"Hide the password", "Cacher le mot de passe"}},
    {names::keys, "cancelButton", Caption, {"Cancel", "Annuler"}},
    {names::keys, "keysTable", AccessibleName, {"Public keys", "Clefs publiques"}},
    {names::keys, "nameEdit", AccessibleName, {"Name", "Nom"}},
    {names::keys, "emailEdit", AccessibleName, {"E-mail adress", "Adresse e-mail"}},
    {names::keys, "passwordEdit", AccessibleName, texts::password},
    {names::keys,
     "passwordEdit",
     AccessibleDescription,
     {"The password of the new key pair, at least 6 characters",
      "Le mot de passe de la nouvelle paire de clefs, 6 caractères au moins"}},
    {names::keys, "confirmPasswordEdit", AccessibleName, texts::passwordConfirmation},
    {names::keys,
     "confirmPasswordEdit",
     AccessibleDescription,
     {"The same password again", "Le même mot de passe une seconde fois"}},
    {names::keys, "exportDialog", Filter, texts::publicKeyFileFilter},
    {names::keys, "importDialog", Filter, texts::publicKeyOpenFilter},

    // About box.
    {names::about, "closeMark", Hint, {"Close", "Fermer"}},
    {names::about, "closeMark", AccessibleName, {"Close", "Fermer"}},
};

}  // namespace

// Returns a view over the static array without copying it; its size is the number of entries and
// it stays valid for the whole run.
std::span<const LanguageEntry> languageTable() { return kTable; }

// A linear search that compares all three keys and returns a reference into the static table. A
// missing triple throws std::out_of_range: asking for KeyWindow.importDialog with role Caption
// gives "no language entry for KeyWindow.importDialog". The role is not in that message, so
// lookups that differ only by role give the same text.
const LanguageEntry& languageEntry(std::string_view window, std::string_view control,
                                   TextRole role) {
    for (const LanguageEntry& entry : kTable) {
        if (entry.window == window && entry.control == control && entry.role == role) {
            return entry;
        }
    }
    throw std::out_of_range("no language entry for " + std::string(window) + "." +
                            std::string(control));
}

}  // namespace quillmark
