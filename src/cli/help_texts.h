/*
 * Holds every help text of the command line as constexpr BilingualText pairs, English first and
 * French second; in(language) picks one, as make_help does with usageLabel. Descriptions, usage
 * lines and footers have the shape of addCommand's parameters, and the placeholders that of
 * withPlaceholder's. Text printed as given keeps its line breaks. Text refilled by
 * HelpFormatter::wrapped reads its breaks as spaces and is rewrapped to 62 columns; this covers
 * option descriptions and the sub-command list.
 */
#pragma once

#include "texts/bilingual_text.h"

// The texts of quillmark-cli's help, in English and French: the descriptions, usage lines and
// footers of the commands, their options and the placeholders of option values. HelpFormatter
// lays them out; line breaks in them are kept.
namespace quillmark::texts {

// Help: the program.
inline constexpr BilingualText programDescription{
    "Hides a text message in a JPEG picture's comment, compressed and enciphered under a\n"
    "password or for a correspondent's public key, and shows it back.",
    "Cache un message texte dans le commentaire d'une image JPEG, compressé et chiffré\n"
    "avec un mot de passe ou pour la clef publique d'un correspondant, et le montre."};
// The statuses listed are the values of ExitCode in exit_codes.h, from 2 for kUsageError up to 8
// for kCancelled, so a change on either side needs the same change here in both languages. The
// footer is printed as given, with its blank line.
inline constexpr BilingualText programFooter{
    "Run quillmark-cli help COMMAND (or COMMAND --help) for a command's options.\n"
    "Messages are in French when --lang fr is given, or when LC_ALL, LC_MESSAGES or LANG\n"
    "starts with \"fr\". Keys live in $QUILLMARK_DATA_DIR, else $XDG_DATA_HOME/Quillmark.\n"
    "\n"
    "Exit status: 0 done, 2 usage error, 3 no message, 4 bad password, 5 input/output error,\n"
    "6 not a JPEG picture, 7 input refused (a character Windows-1252 cannot hold, a message\n"
    "too long, damaged or too large to open, a password too short or weak, a file that\n"
    "would be replaced, a damaged or invalid key file), 8 cancelled (the password prompt\n"
    "ended without an answer, Ctrl-D).",
    "quillmark-cli help COMMANDE (ou COMMANDE --help) donne les options d'une commande.\n"
    "Les messages sont en français avec --lang fr, ou quand LC_ALL, LC_MESSAGES ou LANG\n"
    "commence par « fr ». Les clefs sont dans $QUILLMARK_DATA_DIR, sinon\n"
    "$XDG_DATA_HOME/Quillmark.\n"
    "\n"
    "Code de sortie : 0 fait, 2 erreur d'utilisation, 3 aucun message, 4 mauvais mot de\n"
    "passe, 5 erreur d'entrée/sortie, 6 pas une image JPEG, 7 entrée refusée (un caractère\n"
    "que Windows-1252 ne peut pas contenir, un message trop long, un mot de passe trop\n"
    "court ou faible, un fichier qui serait remplacé, un fichier de clef endommagé ou\n"
    "invalide ; un message endommagé ou trop grand pour être ouvert), 8 annulé (la demande\n"
    "de mot de passe s'est terminée sans réponse, Ctrl-D)."};
// --lang and --quiet belong to the program, mirror the two fields of Session, and per addCommand
// are still accepted after COMMAND.
inline constexpr BilingualText programUsage{
    "quillmark-cli [--lang en|fr] [--quiet] COMMAND [options]",
    "quillmark-cli [--lang en|fr] [--quiet] COMMANDE [options]"};
// Headings of the command and option lists; make_help squeezes the blank lines CLI11 leaves around
// each group down to one.
inline constexpr BilingualText commandsGroup{"Commands", "Commandes"};
// Heading for the options that programUsage places before any command: --lang and --quiet.
inline constexpr BilingualText globalOptionsGroup{"Options of every command",
                                                  "Options de toutes les commandes"};
inline constexpr BilingualText optionsGroup{"Options", "Options"};
// Heading over the three password sources below: file, environment variable and descriptor.
// passwordFooter's terminal prompt applies when none of them is given.
inline constexpr BilingualText passwordGroup{"Password (never on the command line)",
                                             "Mot de passe (jamais sur la ligne de commande)"};
// make_help appends ": " itself, untranslated, then the usage line.
inline constexpr BilingualText usageLabel{"Usage", "Utilisation"};
inline constexpr BilingualText helpOption{"show this help", "affiche cette aide"};
// The French " : " survives refilling: wrapped() never starts a line with a lone ":", so it stays
// after "messages".
inline constexpr BilingualText langOption{"language of the messages: en or fr",
                                          "langue des messages : en ou fr"};
// The French text runs past 62 columns. After "sortie" the line stands near 55, and adding "
// d'erreur" pushes it past 62, so wrapped() breaks there with no break in the text.
inline constexpr BilingualText quietOption{
    "no report on success, no notice on standard error",
    "ni compte rendu en cas de succès, ni avis sur la sortie d'erreur"};
inline constexpr BilingualText versionOption{"show the version", "affiche la version"};

// Help: the verbs.
inline constexpr BilingualText hideDescription{
    "Hides a message in the comment of a JPEG picture; the image data stays unchanged.",
    "Cache un message dans le commentaire d'une image JPEG ; les données d'image ne\n"
    "changent pas."};
// The continuation line starts with seven spaces, the width of "Usage: " that make_help prints
// first, so in English it lines up under the program name; usage lines are never refilled.
inline constexpr BilingualText hideUsage{
    "quillmark-cli hide PICTURE [-o DESTINATION] [-m FILE] [--to RECIPIENT] [--force]\n"
    "       [password options]",
    "quillmark-cli hide IMAGE [-o DESTINATION] [-m FICHIER] [--to DESTINATAIRE] [--force]\n"
    "       [options du mot de passe]"};
// Printed as given after one blank line. By its own rules, "a\nb\n" loses its final break and is
// stored as a, CR LF, b, which counts 4 of the 30 000 characters.
inline constexpr BilingualText hideFooter{
    "PICTURE \"-\" reads the picture from standard input (then -o is needed); -o - writes\n"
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
// Refilled by wrapped(), so its break only matters as a space. By this wording, -o out gives
// out.jpg while -o OUT.JPG stays unchanged.
inline constexpr BilingualText hideOutputOption{
    "write a copy there instead of replacing PICTURE (\".jpg\" is appended unless the\n"
    "name ends in .jpg in any case; a folder receives PICTURE's name; - is standard output)",
    "écrit une copie là au lieu de remplacer IMAGE (« .jpg » est ajouté sauf si le nom\n"
    "finit par .jpg, quelle que soit la casse ; un dossier reçoit le nom d'IMAGE ; - est la\n"
    "sortie standard)"};
inline constexpr BilingualText hideMessageOption{
    "the message, UTF-8 (none or \"-\": standard input)",
    "le message, en UTF-8 (aucun ou « - » : l'entrée standard)"};
// One flag covers two guards: an existing destination and a message the picture already holds.
inline constexpr BilingualText hideForceOption{
    "replace an existing DESTINATION, or a message PICTURE already carries",
    "remplace une DESTINATION existante, ou un message déjà présent dans IMAGE"};
// Matching is on the whole name or whole address, so a part of either matches nothing; the number
// is key list's, counted from 1.
inline constexpr BilingualText hideToOption{
    "hide for this correspondent: whole name or e-mail address (any case), or the\n"
    "number key list shows",
    "cache pour ce correspondant : nom entier ou adresse e-mail entière (casse\n"
    "indifférente), ou le numéro que montre key list"};
// Also shown, refilled, in the root's command list by make_subcommand. wrapped() keeps « with the
// next word and » with the previous, so « - » never splits across lines.
inline constexpr BilingualText showDescription{
    "Prints the message hidden in PICTURE (\"-\": standard input), as UTF-8.",
    "Affiche le message caché dans IMAGE (« - » : l'entrée standard), en UTF-8."};
inline constexpr BilingualText showUsage{"quillmark-cli show PICTURE [password options]",
                                         "quillmark-cli show IMAGE [options du mot de passe]"};
// The source's "\\x1B" prints as a backslash followed by x1B. The two paragraphs keep their blank
// line.
inline constexpr BilingualText showFooter{
    "A message hidden for a public key asks for the password of your key pair.\n"
    "Control characters of the message are shown escaped (\\x1B) on a terminal, and\n"
    "written as they are into a pipe or a file.\n"
    "\n"
    "A message hidden for a public key carries no integrity check: the format cannot tell\n"
    "who wrote it, nor every change made to it on the way. What is detectably wrong (bytes\n"
    "that hide never writes, a message that does not fill its stated length) is refused as\n"
    "damaged; a changed message may still show as garbled text. A message hidden under a\n"
    "password is checked by the password's length digits as well.",
    "Un message caché pour une clef publique demande le mot de passe de votre paire de\n"
    "clefs. Les caractères de contrôle du message sont montrés échappés (\\x1B) sur un\n"
    "terminal, et écrits tels quels dans un tube ou un fichier.\n"
    "\n"
    "Un message caché pour une clef publique ne porte aucun contrôle d'intégrité : le\n"
    "format ne peut dire ni qui l'a écrit, ni toute modification faite en chemin. Ce qui\n"
    "est visiblement faux (des octets que hide n'écrit jamais, un message qui ne remplit\n"
    "pas sa longueur annoncée) est refusé comme endommagé ; un message modifié peut\n"
    "encore s'afficher brouillé. Un message caché avec un mot de passe est aussi vérifié\n"
    "par les chiffres de longueur du mot de passe."};
// On info --help it is printed with its break; in the command list it is refilled into the
// description column.
inline constexpr BilingualText infoDescription{
    "Tells, for each picture, whether it carries a message and in which mode, without a\n"
    "password. Reads only the pictures' headers; \"-\" is standard input.",
    "Dit, pour chaque image, si elle porte un message et dans quel mode, sans mot de\n"
    "passe. Ne lit que les en-têtes ; « - » est l'entrée standard."};
// The ellipsis marks one or more pictures, each handled in turn per infoFooter.
inline constexpr BilingualText infoUsage{"quillmark-cli info PICTURE...",
                                         "quillmark-cli info IMAGE..."};
// Worked by this rule: if the second of three pictures is not a JPEG and the third cannot be read,
// the status is 6, not 5.
inline constexpr BilingualText infoFooter{
    "One line per picture. Exit status 0 when every picture was read, else that of the\n"
    "first failure.",
    "Une ligne par image. Code de sortie 0 quand toutes les images ont été lues, sinon\n"
    "celui du premier échec."};
inline constexpr BilingualText helpDescription{"Shows the help of a command.",
                                               "Affiche l'aide d'une commande."};
inline constexpr BilingualText helpUsage{"quillmark-cli help [COMMAND]",
                                         "quillmark-cli help [COMMANDE]"};
// Parent of the five key sub-commands, whose add…Verb functions in command_line.h take this key
// App as parent.
inline constexpr BilingualText keyDescription{
    "Your key pair and your correspondents' public keys.",
    "Votre paire de clefs et les clefs publiques de vos correspondants."};
// The same in both languages, since sub-command names are not translated.
inline constexpr BilingualText keyUsage{"quillmark-cli key create|export|import|list|delete ...",
                                        "quillmark-cli key create|export|import|list|delete ..."};
// The French needs a break before "passe". It is kept on key create --help and refilled in key's
// command list.
inline constexpr BilingualText keyCreateDescription{
    "Creates your key pair from a name, an e-mail address and a password.",
    "Crée votre paire de clefs à partir d'un nom, d'une adresse e-mail et d'un mot de\n"
    "passe."};
// NAME and ADDRESS use the words of namePlaceholder and addressPlaceholder for --name and --email.
inline constexpr BilingualText keyCreateUsage{
    "quillmark-cli key create --name NAME --email ADDRESS [--force] [password options]",
    "quillmark-cli key create --name NOM --email ADRESSE [--force] [options du mot de passe]"};
// These bounds are also the ones key import holds names and addresses to. A name of 0 or 101
// characters, or an address without "@", falls outside them.
inline constexpr BilingualText keyCreateFooter{
    "Name and address: 1 to 100 characters, the address with an \"@\"; password: 6 to 80\n"
    "characters. All three are stored in Windows-1252 (see hide --help). The private key\n"
    "is never written: it is rebuilt from your password whenever a message is shown.",
    "Nom et adresse : 1 à 100 caractères, l'adresse avec un « @ » ; mot de passe : 6 à 80\n"
    "caractères. Tous trois sont enregistrés en Windows-1252 (voir hide --help). La clef\n"
    "privée n'est jamais écrite : elle est reconstruite depuis votre mot de passe chaque\n"
    "fois qu'un message est montré."};
inline constexpr BilingualText keyNameOption{"your name", "votre nom"};
inline constexpr BilingualText keyEmailOption{"your e-mail address", "votre adresse e-mail"};
// Unlike keyExportForceOption, the replaced pair survives as a .bak copy by this wording.
inline constexpr BilingualText keyCreateForceOption{
    "replace an existing key pair (the old one is kept as .bak)",
    "remplace une paire de clefs existante (l'ancienne est gardée en .bak)"};
// By this wording there are three cases: "out" becomes out.pkey, "keys/" puts the key in folder
// keys under its owner's name, and "-" goes to standard output.
inline constexpr BilingualText keyExportDescription{
    "Writes your public key to FILE (\".pkey\" is appended unless the name ends in .pkey\n"
    "in any case), to give to your correspondents. A FILE ending in \"/\" is a folder: the\n"
    "key goes there under its owner's name; - writes it to standard output.",
    "Écrit votre clef publique dans FICHIER (« .pkey » est ajouté sauf si le nom finit par\n"
    ".pkey, quelle que soit la casse), à donner à vos correspondants. Un FICHIER qui finit\n"
    "par « / » est un dossier : la clef y va sous le nom de son propriétaire ; - l'écrit\n"
    "sur la sortie standard."};
inline constexpr BilingualText keyExportUsage{"quillmark-cli key export FILE [--force]",
                                              "quillmark-cli key export FICHIER [--force]"};
inline constexpr BilingualText keyExportForceOption{"replace an existing FILE",
                                                    "remplace un FICHIER existant"};
// Follows the same status rule as info: every file is tried, and the first failure's status wins.
inline constexpr BilingualText keyImportDescription{
    "Adds correspondents' public keys (.pkey files) to your store. Every file is tried;\n"
    "the exit status is that of the first failure. A FILE - is standard input; pipes\n"
    "are read too. Names and e-mail addresses are held to key create's limits.",
    "Ajoute les clefs publiques de correspondants (fichiers .pkey) à votre carnet. Chaque\n"
    "fichier est essayé ; le code de sortie est celui du premier échec. Un FICHIER - est\n"
    "l'entrée standard ; les tubes sont lus aussi. Noms et adresses e-mail sont tenus aux\n"
    "limites de key create."};
inline constexpr BilingualText keyImportUsage{"quillmark-cli key import FILE...",
                                              "quillmark-cli key import FICHIER..."};
// These numbers are the ones hideToOption and keyDeleteDescription accept.
inline constexpr BilingualText keyListDescription{
    "Lists the public keys of your store, numbered from 1.",
    "Liste les clefs publiques de votre carnet, numérotées à partir de 1."};
inline constexpr BilingualText keyListUsage{"quillmark-cli key list [--porcelain]",
                                            "quillmark-cli key list [--porcelain]"};
// Escaping keeps one key per line, so splitting a line on tabs yields the four fields. The
// source's "\\t" prints as \t.
inline constexpr BilingualText keyListPorcelainOption{
    "one tab-separated line per key: number, name, e-mail address, key (a tab, a line\n"
    "break, a backslash or a control character in them is written escaped: \\t \\n \\\\ \\xHH)",
    "une ligne par clef, séparée par des tabulations : numéro, nom, adresse e-mail, clef\n"
    "(une tabulation, un saut de ligne, une barre oblique inverse ou un caractère de\n"
    "contrôle y sont écrits échappés : \\t \\n \\\\ \\xHH)"};
// Matches the same way as hideToOption: the whole name or address in any case, or key list's
// number.
inline constexpr BilingualText keyDeleteDescription{
    "Removes a public key from your store: whole name or e-mail address (any case), or\n"
    "the number key list shows.",
    "Retire une clef publique de votre carnet : nom entier ou adresse e-mail entière\n"
    "(casse indifférente), ou le numéro que montre key list."};
// Without --yes, delete asks for confirmation, per keyDeleteYesOption.
inline constexpr BilingualText keyDeleteUsage{"quillmark-cli key delete NAME-OR-NUMBER [--yes]",
                                              "quillmark-cli key delete NOM-OU-NUMÉRO [--yes]"};
inline constexpr BilingualText keyDeleteYesOption{"do not ask for confirmation",
                                                  "ne demande pas de confirmation"};
// Only the first line is taken, so the file may hold more after it.
inline constexpr BilingualText passwordFileOption{"the first line of FILE",
                                                  "la première ligne de FICHIER"};
// What is passed is the variable's name, never the password, which keeps it off the command line
// as passwordGroup states.
inline constexpr BilingualText passwordEnvOption{"the environment variable NAME",
                                                 "la variable d'environnement NOM"};
// N is numberPlaceholder. As with the file option, only the first line read counts.
inline constexpr BilingualText passwordFdOption{"the first line read from file descriptor N",
                                                "la première ligne lue sur le descripteur N"};
// The fallback when no password option is given; closing this prompt with Ctrl-D gives status 8,
// kCancelled.
inline constexpr BilingualText passwordFooter{
    "Without a password option the password is asked on the terminal, without echo.",
    "Sans option de mot de passe, il est demandé sur le terminal, sans écho."};

// Placeholders in the option list.
inline constexpr BilingualText filePlaceholder{"FILE", "FICHIER"};
// Placeholders printed after option names in the option list, set through withPlaceholder.
inline constexpr BilingualText namePlaceholder{"NAME", "NOM"};
inline constexpr BilingualText addressPlaceholder{"ADDRESS", "ADRESSE"};
inline constexpr BilingualText numberPlaceholder{"N", "N"};
inline constexpr BilingualText recipientPlaceholder{"RECIPIENT", "DESTINATAIRE"};
// The same in both languages: these are the literal values --lang takes.
inline constexpr BilingualText languagePlaceholder{"en|fr", "en|fr"};

}  // namespace quillmark::texts
