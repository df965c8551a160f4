#include "windows/language_table.h"

#include <stdexcept>
#include <string>

namespace quillmark {
namespace {

using enum TextRole;
namespace names = window_names;

constexpr Placement keep{};

const LanguageEntry kTable[] = {
    // Main window. Its "Options" and "?" menus and the flags' hints keep their texts. An "&"
    // marks the mnemonic (Alt and the letter); no two of a language share a letter.
    {names::main, "MaskedPassword1", Caption, {"&Masked password", "&Mot de passe masqué"}},
    {names::main, "ErasePicture1", Caption, {"&Erase picture", "&Effacer image"}},
    {names::main, "ClearAll1", Caption, {"&Clear all", "&Tout effacer"}},
    {names::main, "Tools1", Caption, {"&Tools", "O&utils"}},
    {names::main, "CreateKey1", Caption, {"&Create key", "&Créer clef"}},
    {names::main, "ExportKey1", Caption, {"&Export key", "&Exporter clef"}},
    {names::main, "Keys1", Caption, {"&Keys", "C&lefs"}},
    {names::main, "Help1", Caption, {"&Help", "&Aide"}},
    {names::main, "About1", Caption, {"&About", "A &propos de"}},
    {names::main, "Website1", Caption, {"&Website", "&Site web"}},
    {names::main, "GroupBox6", Caption, {"Type of encryption", "Type de cryptage"}},
    {names::main, "RadioButton2", Caption,
     {"Asymmetric (public/private keys)", "Asymétrique (clefs publique/privée)"}, {223, 8}, {263, 2}},
    {names::main, "RadioButton1", Caption, {"Symmetric (secret key)", "Symétrique (clef secrète)"},
     {162, 293}, {176, 286}},
    {names::main, "GroupBox5", Caption, {"Public key choice", "Choix clef publique"}},
    // The window counts the typed password into this caption again (Edit1Change).
    {names::main, "GroupBox2", Caption, texts::password},
    {names::main, "GroupBox3", Caption, {"Picture", "Image"}},
    {names::main, "GroupBox4", Caption, {"Destination name", "Nom de destination"}},
    {names::main, "Edit2", Prompt, texts::selectAPicture},
    {names::main, "Button1", Caption, {"O&pen", "Ou&vrir"}},
    {names::main, "Image1", Hint, {"Preview", "Visualisation"}},
    // The window counts a typed message into this caption again (Memo1Change).
    {names::main, "GroupBox1", Caption, {}, keep, keep, fullMessageCaption},
    {names::main, "BitBtn1", Caption, {"&HIDE", "&CACHER"}, {89, 64}, {110, 53}},
    {names::main, "BitBtn2", Caption, {"&SHOW", "&MONTRER"}, {91, 304}, {120, 288}},
    {names::main, "OpenPictureDialog1", Filter, texts::pictureFilter},
    // Names for screen readers: each field is called by its group box's plain caption.
    {names::main, "ComboBox1", AccessibleName, {"Public key choice", "Choix clef publique"}},
    {names::main, "ComboBox1List", AccessibleName, {"Public key choice", "Choix clef publique"}},
    {names::main, "Edit1", AccessibleName, texts::password},
    {names::main, "Edit1", AccessibleDescription,
     {"The password that enciphers and deciphers the message, at least 6 characters",
      "Le mot de passe qui chiffre et déchiffre le message, 6 caractères au moins"}},
    {names::main, "Memo1", AccessibleName, {"Message", "Message"}},
    {names::main, "Memo1", AccessibleDescription,
     {"The message to hide in the picture, or the message shown from it",
      "Le message à cacher dans l'image, ou le message qui en est montré"}},
    {names::main, "Edit2", AccessibleName, {"Picture", "Image"}},
    {names::main, "Edit3", AccessibleName, {"Destination name", "Nom de destination"}},
    {names::main, "Image1", AccessibleName, {"Preview", "Visualisation"}},
    {names::main, "StatusPanel0", AccessibleName, {"Status", "Etat"}},

    // Key window. Its "Add", "Delete" and "OK" buttons keep their texts; the prompt's "Cancel",
    // which the form did not have, is switched.
    {names::keys, "Button3", Caption, {"CREATE KEY", "CREER CLEF"}},
    {names::keys, "GroupBox1", Caption, {"Name", "Nom"}},
    {names::keys, "GroupBox2", Caption, {"E-mail adress", "Adresse e-mail"}},
    {names::keys, "GroupBox3", Caption, texts::password},
    {names::keys, "CheckBox1", Caption, {"Hide the password", "Cacher le mot de passe"}, {137}, {167}},
    {names::keys, "Label2", Caption, texts::enterPassword},
    {names::keys, "CheckBox2", Caption, {"Hide the password", "Cacher le mot de passe"}, {137}, {167}},
    {names::keys, "Button5", Caption, {"Cancel", "Annuler"}},
    {names::keys, "SaveDialog1", Filter, texts::publicKeyFileFilter},
    {names::keys, "OpenDialog1", Filter, texts::publicKeyFileFilter},

    // About box.
    {names::about, "StaticText1", Hint, {"Close", "Fermer"}},
};

}  // namespace

std::span<const LanguageEntry> languageTable()
{
    return kTable;
}

const LanguageEntry& languageEntry(std::string_view window, std::string_view control, TextRole role)
{
    for (const LanguageEntry& entry : kTable) {
        if (entry.window == window && entry.control == control && entry.role == role) {
            return entry;
        }
    }
    throw std::out_of_range("no language entry for " + std::string(window) + "."
                            + std::string(control));
}

}  // namespace quillmark
