#include "cli_texts.h"

#include <vector>

#include "texts/messages.h"

namespace quillmark::cli {
namespace {

struct Texts {
    std::string_view english;
    std::string_view french;
};

Texts textsOf(CliText id) {
    switch (id) {
    case CliText::ProgramDescription:
        return {"Hides a text message in a JPEG picture's comment, compressed and enciphered under a\n"
                "password or for a correspondent's public key, and shows it back.",
                "Cache un message texte dans le commentaire d'une image JPEG, compressé et chiffré\n"
                "avec un mot de passe ou pour la clef publique d'un correspondant, et le montre."};
    case CliText::ProgramFooter:
        return {"Run quillmark-cli help COMMAND (or COMMAND --help) for a command's options.\n"
                "Messages are in French when --lang fr is given, or when LC_ALL, LC_MESSAGES or LANG\n"
                "starts with \"fr\". Keys live in $QUILLMARK_DATA_DIR, else $XDG_DATA_HOME/Quillmark.\n"
                "\n"
                "Exit status: 0 done, 2 usage error, 3 no message, 4 bad password, 5 input/output error,\n"
                "6 not a JPEG picture, 7 input refused (a character Windows-1252 cannot hold, a message\n"
                "too long, a password too short or weak, a file that would be replaced).",
                "quillmark-cli help COMMANDE (ou COMMANDE --help) donne les options d'une commande.\n"
                "Les messages sont en français avec --lang fr, ou quand LC_ALL, LC_MESSAGES ou LANG\n"
                "commence par « fr ». Les clefs sont dans $QUILLMARK_DATA_DIR, sinon\n"
                "$XDG_DATA_HOME/Quillmark.\n"
                "\n"
                "Code de sortie : 0 fait, 2 erreur d'utilisation, 3 aucun message, 4 mauvais mot de\n"
                "passe, 5 erreur d'entrée/sortie, 6 pas une image JPEG, 7 entrée refusée (un caractère\n"
                "que Windows-1252 ne peut pas contenir, un message trop long, un mot de passe trop\n"
                "court ou faible, un fichier qui serait remplacé)."};
    case CliText::CommandsGroup: return {"Commands", "Commandes"};
    case CliText::GlobalOptionsGroup: return {"Options of every command", "Options de toutes les commandes"};
    case CliText::OptionsGroup: return {"Options", "Options"};
    case CliText::PasswordGroup:
        return {"Password (never on the command line)", "Mot de passe (jamais sur la ligne de commande)"};
    case CliText::UsageLabel: return {"Usage", "Utilisation"};
    case CliText::HelpOption: return {"show this help", "affiche cette aide"};
    case CliText::LangOption:
        return {"language of the messages: en or fr", "langue des messages : en ou fr"};
    case CliText::QuietOption:
        return {"no report on success, no notice on standard error",
                "ni compte rendu en cas de succès, ni avis sur la sortie d'erreur"};
    case CliText::VersionOption: return {"show the version", "affiche la version"};

    case CliText::HideDescription:
        return {"Hides a message in the comment of a JPEG picture; the image data stays unchanged.",
                "Cache un message dans le commentaire d'une image JPEG ; les données d'image ne\n"
                "changent pas."};
    case CliText::HideUsage:
        return {"quillmark-cli hide PICTURE [-o DESTINATION] [-m FILE] [--to RECIPIENT] [--force]\n"
                "       [password options]",
                "quillmark-cli hide IMAGE [-o DESTINATION] [-m FICHIER] [--to DESTINATAIRE] [--force]\n"
                "       [options du mot de passe]"};
    case CliText::HideFooter:
        return {"PICTURE \"-\" reads the picture from standard input (then -o is needed); -o - writes\n"
                "the result to standard output. Without -o, PICTURE itself is replaced atomically (a\n"
                "symbolic link is followed). Without --to, the message is enciphered under a password\n"
                "of 6 to 80 characters; with --to, for a public key of your store (see key list), and\n"
                "only that correspondent's private key opens it.\n"
                "\n"
                "The message is read as UTF-8 and stored in Windows-1252, the character set of this\n"
                "format: the letters of Western European languages (é, ß, œ...), €, curly quotes and\n"
                "dashes are kept, but Greek, Cyrillic, Asian scripts, emoji and most other symbols\n"
                "cannot be stored: the first such character is refused with its place. The same holds\n"
                "for passwords. Line breaks are stored as CR LF; a message holds at most 30 000\n"
                "characters as stored, a line break counting 2. One final line break is dropped; a\n"
                "UTF-8 byte-order mark is ignored.",
                "IMAGE « - » lit l'image sur l'entrée standard (-o est alors nécessaire) ; -o - écrit le\n"
                "résultat sur la sortie standard. Sans -o, IMAGE elle-même est remplacée de façon\n"
                "atomique (un lien symbolique est suivi). Sans --to, le message est chiffré avec un mot\n"
                "de passe de 6 à 80 caractères ; avec --to, pour une clef publique de votre carnet\n"
                "(voir key list), et seule la clef privée de ce correspondant l'ouvre.\n"
                "\n"
                "Le message est lu en UTF-8 et enregistré en Windows-1252, le jeu de caractères de ce\n"
                "format : les lettres des langues d'Europe de l'Ouest (é, ß, œ...), €, les guillemets\n"
                "et tirets typographiques sont gardés, mais le grec, le cyrillique, les écritures\n"
                "asiatiques, les émojis et la plupart des autres symboles ne peuvent pas l'être : le\n"
                "premier de ces caractères est refusé avec sa place. Il en va de même des mots de\n"
                "passe. Les sauts de ligne sont enregistrés en CR LF ; un message contient au plus\n"
                "30 000 caractères enregistrés, un saut de ligne comptant pour 2. Un saut de ligne\n"
                "final est retiré ; une marque d'ordre des octets UTF-8 est ignorée."};
    case CliText::HideOutputOption:
        return {"write a copy there instead of replacing PICTURE (\".jpg\" is appended unless the\n"
                "name ends in .jpg in any case; a folder receives PICTURE's name; - is standard output)",
                "écrit une copie là au lieu de remplacer IMAGE (« .jpg » est ajouté sauf si le nom\n"
                "finit par .jpg, quelle que soit la casse ; un dossier reçoit le nom d'IMAGE ; - est la\n"
                "sortie standard)"};
    case CliText::HideMessageOption:
        return {"the message, UTF-8 (none or \"-\": standard input)",
                "le message, en UTF-8 (aucun ou « - » : l'entrée standard)"};
    case CliText::HideForceOption:
        return {"replace an existing DESTINATION, or a message PICTURE already carries",
                "remplace une DESTINATION existante, ou un message déjà présent dans IMAGE"};
    case CliText::HideToOption:
        return {"hide for this correspondent: whole name or e-mail address (any case), or the\n"
                "number key list shows",
                "cache pour ce correspondant : nom entier ou adresse e-mail entière (casse\n"
                "indifférente), ou le numéro que montre key list"};
    case CliText::ShowDescription:
        return {"Prints the message hidden in PICTURE (\"-\": standard input), as UTF-8.",
                "Affiche le message caché dans IMAGE (« - » : l'entrée standard), en UTF-8."};
    case CliText::ShowUsage:
        return {"quillmark-cli show PICTURE [password options]",
                "quillmark-cli show IMAGE [options du mot de passe]"};
    case CliText::ShowFooter:
        return {"A message hidden for a public key asks for the password of your key pair.",
                "Un message caché pour une clef publique demande le mot de passe de votre paire de\n"
                "clefs."};
    case CliText::InfoDescription:
        return {"Tells, for each picture, whether it carries a message and in which mode, without a\n"
                "password. Reads only the pictures' headers; \"-\" is standard input.",
                "Dit, pour chaque image, si elle porte un message et dans quel mode, sans mot de\n"
                "passe. Ne lit que les en-têtes ; « - » est l'entrée standard."};
    case CliText::InfoUsage:
        return {"quillmark-cli info PICTURE...", "quillmark-cli info IMAGE..."};
    case CliText::InfoFooter:
        return {"One line per picture. Exit status 0 when every picture was read, else that of the\n"
                "first failure.",
                "Une ligne par image. Code de sortie 0 quand toutes les images ont été lues, sinon\n"
                "celui du premier échec."};
    case CliText::HelpDescription:
        return {"Shows the help of a command.", "Affiche l'aide d'une commande."};
    case CliText::HelpUsage:
        return {"quillmark-cli help [COMMAND]", "quillmark-cli help [COMMANDE]"};
    case CliText::KeyDescription:
        return {"Your key pair and your correspondents' public keys.",
                "Votre paire de clefs et les clefs publiques de vos correspondants."};
    case CliText::KeyUsage:
        return {"quillmark-cli key create|export|import|list|delete ...",
                "quillmark-cli key create|export|import|list|delete ..."};
    case CliText::KeyCreateDescription:
        return {"Creates your key pair from a name, an e-mail address and a password.",
                "Crée votre paire de clefs à partir d'un nom, d'une adresse e-mail et d'un mot de\n"
                "passe."};
    case CliText::KeyCreateUsage:
        return {"quillmark-cli key create --name NAME --email ADDRESS [--force] [password options]",
                "quillmark-cli key create --name NOM --email ADRESSE [--force] [options du mot de passe]"};
    case CliText::KeyCreateFooter:
        return {"Name and address: 1 to 100 characters, the address with an \"@\"; password: 6 to 80\n"
                "characters. All three are stored in Windows-1252 (see hide --help). The private key\n"
                "is never written: it is rebuilt from your password whenever a message is shown.",
                "Nom et adresse : 1 à 100 caractères, l'adresse avec un « @ » ; mot de passe : 6 à 80\n"
                "caractères. Tous trois sont enregistrés en Windows-1252 (voir hide --help). La clef\n"
                "privée n'est jamais écrite : elle est reconstruite depuis votre mot de passe chaque\n"
                "fois qu'un message est montré."};
    case CliText::KeyNameOption: return {"your name", "votre nom"};
    case CliText::KeyEmailOption: return {"your e-mail address", "votre adresse e-mail"};
    case CliText::KeyCreateForceOption:
        return {"replace an existing key pair (the old one is kept as .bak)",
                "remplace une paire de clefs existante (l'ancienne est gardée en .bak)"};
    case CliText::KeyExportDescription:
        return {"Writes your public key to FILE (\".pkey\" is appended unless the name ends in .pkey\n"
                "in any case), to give to your correspondents.",
                "Écrit votre clef publique dans FICHIER (« .pkey » est ajouté sauf si le nom finit par\n"
                ".pkey, quelle que soit la casse), à donner à vos correspondants."};
    case CliText::KeyExportUsage:
        return {"quillmark-cli key export FILE [--force]", "quillmark-cli key export FICHIER [--force]"};
    case CliText::KeyExportForceOption:
        return {"replace an existing FILE", "remplace un FICHIER existant"};
    case CliText::KeyImportDescription:
        return {"Adds correspondents' public keys (.pkey files) to your store. Every file is tried;\n"
                "the exit status is that of the first failure.",
                "Ajoute les clefs publiques de correspondants (fichiers .pkey) à votre carnet. Chaque\n"
                "fichier est essayé ; le code de sortie est celui du premier échec."};
    case CliText::KeyImportUsage:
        return {"quillmark-cli key import FILE...", "quillmark-cli key import FICHIER..."};
    case CliText::KeyListDescription:
        return {"Lists the public keys of your store, numbered from 1.",
                "Liste les clefs publiques de votre carnet, numérotées à partir de 1."};
    case CliText::KeyListUsage:
        return {"quillmark-cli key list [--porcelain]", "quillmark-cli key list [--porcelain]"};
    case CliText::KeyListPorcelainOption:
        return {"one tab-separated line per key: number, name, e-mail address, key",
                "une ligne par clef, séparée par des tabulations : numéro, nom, adresse e-mail, clef"};
    case CliText::KeyDeleteDescription:
        return {"Removes a public key from your store: whole name or e-mail address (any case), or\n"
                "the number key list shows.",
                "Retire une clef publique de votre carnet : nom entier ou adresse e-mail entière\n"
                "(casse indifférente), ou le numéro que montre key list."};
    case CliText::KeyDeleteUsage:
        return {"quillmark-cli key delete NAME-OR-NUMBER [--yes]",
                "quillmark-cli key delete NOM-OU-NUMÉRO [--yes]"};
    case CliText::KeyDeleteYesOption:
        return {"do not ask for confirmation", "ne demande pas de confirmation"};
    case CliText::PasswordFileOption:
        return {"the first line of FILE", "la première ligne de FICHIER"};
    case CliText::PasswordEnvOption:
        return {"the environment variable NAME", "la variable d'environnement NOM"};
    case CliText::PasswordFdOption:
        return {"the first line read from file descriptor N", "la première ligne lue sur le descripteur N"};
    case CliText::PasswordFooter:
        return {"Without a password option the password is asked on the terminal, without echo.",
                "Sans option de mot de passe, il est demandé sur le terminal, sans écho."};

    case CliText::FilePlaceholder: return {"FILE", "FICHIER"};
    case CliText::NamePlaceholder: return {"NAME", "NOM"};
    case CliText::AddressPlaceholder: return {"ADDRESS", "ADRESSE"};
    case CliText::NumberPlaceholder: return {"N", "N"};
    case CliText::RecipientPlaceholder: return {"RECIPIENT", "DESTINATAIRE"};
    case CliText::LanguagePlaceholder: return {"en|fr", "en|fr"};

    case CliText::SeeHelp: return {"%1 (see quillmark-cli --help)", "%1 (voir quillmark-cli --help)"};
    case CliText::MissingCommand: return {"a command is needed", "il faut une commande"};
    case CliText::UnknownCommand: return {"unknown command %1", "commande inconnue %1"};
    case CliText::UnknownOption: return {"unknown option %1", "option inconnue %1"};
    case CliText::UnexpectedArgument: return {"unexpected argument %1", "argument inattendu %1"};
    case CliText::OptionNeedsValue: return {"option %1 needs a value", "l'option %1 demande une valeur"};
    case CliText::BadOptionValue: return {"invalid value for option %1", "valeur invalide pour l'option %1"};
    case CliText::OptionGivenTwice: return {"option %1 is given twice", "l'option %1 est donnée deux fois"};
    case CliText::BadLanguage: return {"--lang takes en or fr", "--lang prend en ou fr"};
    case CliText::TakesOnePicture: return {"%1 takes one picture", "%1 prend une image"};
    case CliText::TakesPictures: return {"%1 takes one or more pictures", "%1 prend une image ou plus"};
    case CliText::TakesOneFile: return {"%1 takes one file", "%1 prend un fichier"};
    case CliText::TakesFiles: return {"%1 takes one or more files", "%1 prend un fichier ou plus"};
    case CliText::TakesOneEntry:
        return {"%1 takes one name, e-mail address or number", "%1 prend un nom, une adresse e-mail ou un numéro"};
    case CliText::EmptyOutput:
        return {"-o needs a file name (it is empty)", "-o demande un nom de fichier (il est vide)"};
    case CliText::EmptyFileName:
        return {"option %1 needs a file name (it is empty)", "l'option %1 demande un nom de fichier (il est vide)"};
    case CliText::OutputNameOnlyExtension:
        return {"-o %1 names no file: give a name before the extension",
                "-o %1 ne nomme aucun fichier : donnez un nom avant l'extension"};
    case CliText::PasswordSourcesTogether:
        return {"give the password one way only: %1 and %2 cannot be used together",
                "donnez le mot de passe d'une seule façon : %1 et %2 ne vont pas ensemble"};
    case CliText::BadDescriptor:
        return {"--password-fd takes a file descriptor number, not %1",
                "--password-fd prend un numéro de descripteur de fichier, pas %1"};
    case CliText::EnvironmentNotSet:
        return {"the environment variable %1 is not set", "la variable d'environnement %1 n'est pas définie"};
    case CliText::NoTerminal:
        return {"no terminal to ask the password on: use --password-file, --password-env or --password-fd",
                "aucun terminal où demander le mot de passe : utilisez --password-file, --password-env\n"
                "ou --password-fd"};
    case CliText::PasswordsDiffer:
        return {"the two passwords differ", "les deux mots de passe diffèrent"};
    case CliText::StandardInputTwice:
        return {"standard input can give only one of the picture, the message and the password",
                "l'entrée standard ne peut donner qu'une seule chose : l'image, le message ou le mot de passe"};
    case CliText::PasswordWithRecipient:
        return {"a message hidden with --to needs no password: only the recipient's key opens it",
                "un message caché avec --to ne demande pas de mot de passe : seule la clef du\n"
                "destinataire l'ouvre"};
    case CliText::StandardInputPictureNeedsOutput:
        return {"a picture read from standard input needs -o (-o - for standard output)",
                "une image lue sur l'entrée standard demande -o (-o - pour la sortie standard)"};
    case CliText::NotRegularForInPlace:
        return {"%1 is not a regular file and cannot be rewritten in place: use -o",
                "%1 n'est pas un fichier ordinaire et ne peut pas être réécrit sur place : utilisez -o"};

    case CliText::StandardInputName: return {"standard input", "l'entrée standard"};
    case CliText::StandardOutputName: return {"standard output", "la sortie standard"};
    case CliText::CannotOpen: return {"cannot open %1: %2", "impossible d'ouvrir %1 : %2"};
    case CliText::CannotRead: return {"cannot read %1: %2", "impossible de lire %1 : %2"};
    case CliText::CannotWrite: return {"cannot write %1: %2", "impossible d'écrire %1 : %2"};
    case CliText::IsAFolder:
        return {"%1 is a folder, not a picture", "%1 est un dossier, pas une image"};
    case CliText::NotAPictureFile:
        return {"%1 is not a file that can hold a picture", "%1 n'est pas un fichier qui puisse contenir une image"};
    case CliText::OutputExists:
        return {"%1 already exists: add --force to replace it", "%1 existe déjà : ajoutez --force pour le remplacer"};
    case CliText::PictureCarriesMessage:
        return {"%1 already carries a hidden message: add --force to replace it",
                "%1 porte déjà un message caché : ajoutez --force pour le remplacer"};
    case CliText::ReplacingComment:
        return {"note: the comment of %1 (%2 bytes of ordinary text) is replaced by the message",
                "note : le commentaire de %1 (%2 octets de texte ordinaire) est remplacé par le message"};

    case CliText::MessagePrompt:
        return {"Type the message, then Ctrl-D on a line of its own:",
                "Tapez le message, puis Ctrl-D sur une ligne seule :"};
    case CliText::MessageHasNul:
        return {"Your message holds a NUL character (byte %1): it cannot be stored",
                "Votre message contient un caractère NUL (octet %1) : il ne peut pas être enregistré"};
    case CliText::MessageUtf16:
        return {"Your message is UTF-16 text (it starts with a UTF-16 byte-order mark): save it as UTF-8",
                "Votre message est du texte UTF-16 (il commence par une marque d'ordre des octets UTF-16) :\n"
                "enregistrez-le en UTF-8"};
    case CliText::MessageUtf32:
        return {"Your message is UTF-32 text (it starts with a UTF-32 byte-order mark): save it as UTF-8",
                "Votre message est du texte UTF-32 (il commence par une marque d'ordre des octets UTF-32) :\n"
                "enregistrez-le en UTF-8"};
    case CliText::MessageTooLongLimit:
        return {"%1 (this one: %2)", "%1 (celui-ci : %2)"};
    case CliText::MessageFarTooLong:
        return {"%1 (this one: more than %2 bytes)", "%1 (celui-ci : plus de %2 octets)"};
    case CliText::PasswordUnrepresentable:
        return {"Your password holds a character that Windows-1252 cannot store",
                "Votre mot de passe contient un caractère que Windows-1252 ne peut pas enregistrer"};
    case CliText::PasswordInvalidUtf8:
        return {"Your password is not valid UTF-8", "Votre mot de passe n'est pas de l'UTF-8 valide"};
    case CliText::PasswordEmpty:
        return {"no password given (the input ended)", "aucun mot de passe donné (l'entrée s'est terminée)"};
    case CliText::AtLineColumn:
        return {"%1 at line %2, column %3", "%1 à la ligne %2, colonne %3"};
    case CliText::AtByte: return {"byte %1", "octet %1"};

    case CliText::PasswordPrompt: return {"Password: ", "Mot de passe : "};
    case CliText::PasswordAgainPrompt: return {"Password again: ", "Mot de passe, à nouveau : "};
    case CliText::KeyPasswordPrompt:
        return {"Password of your key pair: ", "Mot de passe de votre paire de clefs : "};

    case CliText::ReportNotPrinted:
        return {"the message is hidden in %1, but this report could not be printed: %2",
                "le message est caché dans %1, mais ce compte rendu n'a pas pu être affiché : %2"};
    case CliText::OutputNotWritten:
        return {"cannot write to standard output: %1", "impossible d'écrire sur la sortie standard : %1"};
    case CliText::InfoNoComment: return {"%1: no message (no comment)", "%1 : aucun message (pas de commentaire)"};
    case CliText::InfoPlainText:
        return {"%1: no message (a comment of %2 bytes of ordinary text)",
                "%1 : aucun message (un commentaire de %2 octets de texte ordinaire)"};
    case CliText::InfoPasswordMessage:
        return {"%1: a message hidden with a password", "%1 : un message caché avec un mot de passe"};
    case CliText::InfoPublicKeyMessage:
        return {"%1: a message hidden for a public key", "%1 : un message caché pour une clef publique"};
    case CliText::InfoArchive:
        return {" (%1 bytes enciphered)", " (%1 octets chiffrés)"};
    case CliText::InfoNotEnciphered:
        return {" (%1 bytes, NOT enciphered)", " (%1 octets, NON chiffrés)"};

    case CliText::NameUnrepresentable:
        return {"Your name holds a character that Windows-1252 cannot store: %1",
                "Votre nom contient un caractère que Windows-1252 ne peut pas enregistrer : %1"};
    case CliText::EmailUnrepresentable:
        return {"Your e-mail address holds a character that Windows-1252 cannot store: %1",
                "Votre adresse e-mail contient un caractère que Windows-1252 ne peut pas enregistrer : %1"};
    case CliText::RecipientUnknown:
        return {"no public key of your store has the name, e-mail address or number %1; the store holds:",
                "aucune clef publique de votre carnet n'a le nom, l'adresse e-mail ou le numéro %1 ; le\n"
                "carnet contient :"};
    case CliText::RecipientAmbiguous:
        return {"%1 names several public keys of your store; give the number of one of them:",
                "%1 désigne plusieurs clefs publiques de votre carnet ; donnez le numéro de l'une d'elles :"};
    case CliText::StoreEmpty:
        return {"your store holds no public key: add your correspondent's with key import FILE",
                "votre carnet ne contient aucune clef publique : ajoutez celle de votre correspondant avec\n"
                "key import FICHIER"};
    case CliText::KeyListEmpty: return {"No public key in your store.", "Aucune clef publique dans votre carnet."};
    case CliText::KeyListNumber: return {"#", "N°"};
    case CliText::DeleteQuestion:
        return {"Delete the public key of %1 <%2>? [y/N] ", "Supprimer la clef publique de %1 <%2> ? [o/N] "};
    case CliText::DeleteNeedsTerminal:
        return {"no terminal to confirm the deletion on: add --yes",
                "aucun terminal où confirmer la suppression : ajoutez --yes"};
    case CliText::NothingDeleted: return {"nothing deleted", "rien n'est supprimé"};
    case CliText::KeyDeleted: return {"Deleted: %1 <%2>", "Supprimée : %1 <%2>"};
    case CliText::FormerPairKept:
        return {"Your former key pair is kept as %1 and %2", "Votre ancienne paire de clefs est gardée sous %1 et %2"};
    case CliText::FileFailed: return {"%1: %2", "%1 : %2"};
    case CliText::AddForce: return {" (add --force to replace it)", " (ajoutez --force pour le remplacer)"};
    case CliText::ReasonNoSuchFile: return {"no such file or folder", "fichier ou dossier introuvable"};
    case CliText::ReasonPermissionDenied: return {"permission denied", "permission refusée"};
    case CliText::ReasonIsADirectory: return {"it is a folder", "c'est un dossier"};
    case CliText::ReasonNotADirectory:
        return {"a part of the path is not a folder", "une partie du chemin n'est pas un dossier"};
    case CliText::ReasonNoSpace: return {"no space left on the device", "plus de place sur le périphérique"};
    case CliText::ReasonReadOnlyFileSystem:
        return {"the file system is read-only", "le système de fichiers est en lecture seule"};
    case CliText::ReasonFileTooLarge: return {"the file is too large", "le fichier est trop grand"};
    case CliText::ReasonInputOutput: return {"input/output error", "erreur d'entrée/sortie"};
    case CliText::ReasonBrokenPipe: return {"the reader has gone (broken pipe)", "le lecteur est parti (tube cassé)"};
    case CliText::ReasonTooManyLinks:
        return {"too many levels of symbolic links", "trop de niveaux de liens symboliques"};
    case CliText::ReasonNameTooLong: return {"the name is too long", "le nom est trop long"};
    case CliText::ReasonQuotaExceeded: return {"disk quota exceeded", "quota de disque dépassé"};
    case CliText::ReasonBadDescriptor:
        return {"no such open file descriptor", "aucun descripteur de fichier ouvert de ce numéro"};
    case CliText::ReasonExists: return {"the file exists", "le fichier existe"};
    case CliText::ReasonBusy: return {"the file is busy", "le fichier est occupé"};
    case CliText::ReasonOther: return {"%1", "%1"};
    }
    return {"?", "?"};
}

}  // namespace

std::string cliText(CliText id, int language, std::initializer_list<std::string_view> arguments) {
    const Texts texts = textsOf(id);
    const std::string_view pattern = language == kEnglish ? texts.english : texts.french;
    const std::vector<std::string_view> values(arguments);
    std::string result;
    result.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && next >= '1' && next <= '9') {
            const auto index = static_cast<std::size_t>(next - '1');
            if (index < values.size()) result += values[index];
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

std::size_t displayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (const char c : utf8) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return width;
}

}  // namespace quillmark::cli
