/*
 * Holds the command line's own messages as constant BilingualText pairs, English first and French
 * second, grouped by use: usage errors, file errors, message input, prompts, reports, keys and
 * errno reasons. Callers pick a text, fill its %1, %2... through in(language, arguments) and print
 * the result. cli_error.cpp wraps usage errors in seeHelp and builds file failures from the
 * cannot... and reason... texts, while command_line.cpp raises the usage errors that CLI11 parsing
 * can produce. Where a French text holds "\n" and its English twin has none, only the French
 * message breaks over two lines.
 */
#pragma once

#include <cstddef>
#include <string_view>

#include "texts/bilingual_text.h"

// The texts quillmark-cli prints of its own besides the help (help_texts.h), in English and
// French: usage errors, file errors, prompts, reports. The texts of the hide and show pipelines
// and of the keys come from the core (texts/messages.h, texts/key_messages.h). "%1", "%2"...
// stand for the arguments given to in(language, arguments).
namespace quillmark::texts {

// Usage errors.
inline constexpr BilingualText seeHelp{"%1 (see quillmark-cli --help)",
                                       "%1 (voir quillmark-cli --help)"};
// runCommandLine prints this when no verb was selected, followed by the help of the deepest
// command chosen, and exits with kUsageError. Like every usage error built by usageError,
// reportCurrentError wraps it in seeHelp.
inline constexpr BilingualText missingCommand{"a command is needed", "il faut une commande"};
// %1 is the first leftover word when no command was chosen, or a word given to help that names no
// command at its level.
inline constexpr BilingualText unknownCommand{"unknown command %1", "commande inconnue %1"};
// %1 is the first leftover argument that starts with "-" and is longer than one character, whether
// or not a command was chosen.
inline constexpr BilingualText unknownOption{"unknown option %1", "option inconnue %1"};
// %1 is a leftover word after a command, or the first operand after "--" for a verb that takes no
// operands.
inline constexpr BilingualText unexpectedArgument{"unexpected argument %1",
                                                  "argument inattendu %1"};
// Used only for CLI11's ArgumentMismatch error; %1 is the first word of CLI11's message that
// starts with "-", or the whole message when no such word exists.
inline constexpr BilingualText optionNeedsValue{"option %1 needs a value",
                                                "l'option %1 demande une valeur"};
// Every CLI11 parse error other than ArgumentMismatch is worded with this text, filled in the same
// way as optionNeedsValue.
inline constexpr BilingualText badOptionValue{"invalid value for option %1",
                                              "valeur invalide pour l'option %1"};
// %1 is the option as the user spelled it.
inline constexpr BilingualText optionGivenTwice{"option %1 is given twice",
                                                "l'option %1 est donnée deux fois"};
// Takes no argument; runCommandLine raises it after parsing when --lang is set to anything but en
// or fr. The error itself is worded in session.language, not in the language asked for.
inline constexpr BilingualText badLanguage{"--lang takes en or fr", "--lang prend en ou fr"};
// %1 is the command name, here and in the following takes... texts.
inline constexpr BilingualText takesOnePicture{"%1 takes one picture", "%1 prend une image"};
// The plural forms serve commands that accept a list; the singular ones serve commands limited to
// exactly one.
inline constexpr BilingualText takesPictures{"%1 takes one or more pictures",
                                             "%1 prend une image ou plus"};
inline constexpr BilingualText takesOneFile{"%1 takes one file", "%1 prend un fichier"};
inline constexpr BilingualText takesFiles{"%1 takes one or more files",
                                          "%1 prend un fichier ou plus"};
// The single entry names a key of the store by name, e-mail address or number, as in the recipient
// texts below.
inline constexpr BilingualText takesOneEntry{"%1 takes one name, e-mail address or number",
                                             "%1 prend un nom, une adresse e-mail ou un numéro"};
// Names -o itself and takes no argument, unlike emptyFileName, which takes the option as %1.
inline constexpr BilingualText emptyOutput{"-o needs a file name (it is empty)",
                                           "-o demande un nom de fichier (il est vide)"};
inline constexpr BilingualText emptyFileName{"option %1 needs a file name (it is empty)",
                                             "l'option %1 demande un nom de fichier (il est vide)"};
// %1 is the -o value, for example ".jpg", which has an extension but no name in front of it.
inline constexpr BilingualText outputNameOnlyExtension{
    "-o %1 names no file: give a name before the extension",
    "-o %1 ne nomme aucun fichier : donnez un nom avant l'extension"};
// %1 and %2 are the two password sources given together.
inline constexpr BilingualText passwordSourcesTogether{
    "give the password one way only: %1 and %2 cannot be used together",
    "donnez le mot de passe d'une seule façon : %1 et %2 ne vont pas ensemble"};
// %1 is the descriptor number passed to --password-fd.
inline constexpr BilingualText descriptorWriteOnly{
    "--password-fd %1: the descriptor is open for writing only, it cannot be read",
    "--password-fd %1 : le descripteur est ouvert en écriture seule, il ne peut pas être lu"};
// %1 is the text given to --password-fd that is not a descriptor number.
inline constexpr BilingualText badDescriptor{
    "--password-fd takes a file descriptor number, not %1",
    "--password-fd prend un numéro de descripteur de fichier, pas %1"};
// %1 is the name of the variable that was read.
inline constexpr BilingualText environmentNotSet{
    "the environment variable %1 is not set", "la variable d'environnement %1 n'est pas définie"};
// Lists the three non-interactive password sources.
inline constexpr BilingualText noTerminal{
    "no terminal to ask the password on: use --password-file, --password-env or --password-fd",
    "aucun terminal où demander le mot de passe : utilisez --password-file, --password-env\n"
    "ou --password-fd"};
// Compares the answers to passwordPrompt and passwordAgainPrompt.
inline constexpr BilingualText passwordsDiffer{"the two passwords differ",
                                               "les deux mots de passe diffèrent"};
// Takes no argument; only one of the three inputs may come from standard input.
inline constexpr BilingualText standardInputTwice{
    "standard input can give only one of the picture, the message and the password",
    "l'entrée standard ne peut donner qu'une seule chose : l'image, le message ou le mot de passe"};
// Raised when a password source is given together with --to.
inline constexpr BilingualText passwordWithRecipient{
    "a message hidden with --to needs no password: only the recipient's key opens it",
    "un message caché avec --to ne demande pas de mot de passe : seule la clef du\n"
    "destinataire l'ouvre"};
// "-o -" sends the rewritten picture to standard output.
inline constexpr BilingualText standardInputPictureNeedsOutput{
    "a picture read from standard input needs -o (-o - for standard output)",
    "une image lue sur l'entrée standard demande -o (-o - pour la sortie standard)"};
// %1 is the picture path; in-place rewriting needs a regular file, and -o writes elsewhere.
inline constexpr BilingualText notRegularForInPlace{
    "%1 is not a regular file and cannot be rewritten in place: use -o",
    "%1 n'est pas un fichier ordinaire et ne peut pas être réécrit sur place : utilisez -o"};

// Picture and file errors.
inline constexpr BilingualText standardInputName{"standard input", "l'entrée standard"};
// A name that can fill a file-name argument when the data goes to standard output, as
// standardInputName does for standard input.
inline constexpr BilingualText standardOutputName{"standard output", "la sortie standard"};
// textFor picks this for FileAction::Open and FollowLinks; %1 is the path and %2 the reason from
// reasonText.
inline constexpr BilingualText cannotOpen{"cannot open %1: %2", "impossible d'ouvrir %1 : %2"};
// Used for FileAction::Read, with the same two arguments.
inline constexpr BilingualText cannotRead{"cannot read %1: %2", "impossible de lire %1 : %2"};
// Used for FileAction::Write and Close, and for any action value textFor does not list.
inline constexpr BilingualText cannotWrite{"cannot write %1: %2", "impossible d'écrire %1 : %2"};
// Used for FileAction::Create.
inline constexpr BilingualText cannotCreate{"cannot create %1: %2", "impossible de créer %1 : %2"};
// Used for FileAction::Replace.
inline constexpr BilingualText cannotReplace{"cannot replace %1: %2",
                                             "impossible de remplacer %1 : %2"};
// Used for FileAction::Lock.
inline constexpr BilingualText cannotLock{"cannot lock %1: %2",
                                          "impossible de verrouiller %1 : %2"};
// Used for FileAction::SetMode.
inline constexpr BilingualText cannotSetMode{"cannot set the permissions of %1: %2",
                                             "impossible de régler les permissions de %1 : %2"};
// A file system operation that failed on a file (%1), and why (%2).
inline constexpr BilingualText fileSystemFailure{"file system error on %1: %2",
                                                 "erreur du système de fichiers sur %1 : %2"};
// A system call that failed, and why (%1).
inline constexpr BilingualText systemFailure{"system error: %1", "erreur du système : %1"};
// %1 is the picture; --force overrides this refusal, as it does for pictureOfAnotherUser.
inline constexpr BilingualText pictureNotWritable{
    "%1 is not writable for you: rewriting it would replace a picture you may not change (use "
    "--force to replace it all the same)",
    "%1 ne vous est pas accessible en écriture : la réécrire remplacerait une image que vous ne "
    "pouvez pas modifier (--force la remplace malgré tout)"};
// Rewriting the file would change its owner to the user running the command.
inline constexpr BilingualText pictureOfAnotherUser{
    "%1 belongs to another user: rewriting it would make it yours (use --force to replace it all "
    "the same)",
    "%1 appartient à un autre utilisateur : la réécrire en ferait la vôtre (--force la remplace "
    "malgré tout)"};
// %1 is the path that turned out to be a directory.
inline constexpr BilingualText isAFolder{"%1 is a folder, not a picture",
                                         "%1 est un dossier, pas une image"};
inline constexpr BilingualText notAPictureFile{
    "%1 is not a file that can hold a picture",
    "%1 n'est pas un fichier qui puisse contenir une image"};
// %1 is the output path; without --force an existing output is never replaced.
inline constexpr BilingualText outputExists{"%1 already exists: add --force to replace it",
                                            "%1 existe déjà : ajoutez --force pour le remplacer"};
// %1 is the picture that already holds a hidden message.
inline constexpr BilingualText pictureCarriesMessage{
    "%1 already carries a hidden message: add --force to replace it",
    "%1 porte déjà un message caché : ajoutez --force pour le remplacer"};
// %1 is the picture and %2 the size in bytes of the plain comment that the message replaces.
inline constexpr BilingualText replacingComment{
    "note: the comment of %1 (%2 bytes of ordinary text) is replaced by the message",
    "note : le commentaire de %1 (%2 octets de texte ordinaire) est remplacé par le message"};

// Message input.
inline constexpr BilingualText messagePrompt{"Type the message, then Ctrl-D on a line of its own:",
                                             "Tapez le message, puis Ctrl-D sur une ligne seule :"};
// %1 is the position of the NUL byte in the message.
inline constexpr BilingualText messageHasNul{
    "Your message holds a NUL character (byte %1): it cannot be stored",
    "Votre message contient un caractère NUL (octet %1) : il ne peut pas être enregistré"};
// Recognised from a UTF-16 byte-order mark at the start of the message.
inline constexpr BilingualText messageUtf16{
    "Your message is UTF-16 text (it starts with a UTF-16 byte-order mark): save it as UTF-8",
    "Votre message est du texte UTF-16 (il commence par une marque d'ordre des octets UTF-16) :\n"
    "enregistrez-le en UTF-8"};
// Same check for a UTF-32 byte-order mark.
inline constexpr BilingualText messageUtf32{
    "Your message is UTF-32 text (it starts with a UTF-32 byte-order mark): save it as UTF-8",
    "Votre message est du texte UTF-32 (il commence par une marque d'ordre des octets UTF-32) :\n"
    "enregistrez-le en UTF-8"};
// %1 is a complete message that this text extends with the actual size in %2.
inline constexpr BilingualText messageTooLongLimit{"%1 (this one: %2)", "%1 (celui-ci : %2)"};
// Variant used when the exact size is not given, only that it is more than %2 bytes.
inline constexpr BilingualText messageFarTooLong{"%1 (this one: more than %2 bytes)",
                                                 "%1 (celui-ci : plus de %2 octets)"};
// Takes no argument.
inline constexpr BilingualText passwordInvalidUtf8{
    "Your password is not valid UTF-8", "Votre mot de passe n'est pas de l'UTF-8 valide"};
// Raised when the password input ends before any password is read.
inline constexpr BilingualText passwordEmpty{"no password given (the input ended)",
                                             "aucun mot de passe donné (l'entrée s'est terminée)"};
// %1 is a message and %2, %3 a line and column within the input; atByte below gives a byte
// position instead.
inline constexpr BilingualText atLineColumn{"%1 at line %2, column %3",
                                            "%1 à la ligne %2, colonne %3"};
// A fragment meant to fill a %-argument of another text, not a message on its own.
inline constexpr BilingualText atByte{"byte %1", "octet %1"};

// Prompts.
inline constexpr BilingualText passwordPrompt{"Password: ", "Mot de passe : "};
// The prompts end with a space and no newline, so the answer is typed on the same line.
inline constexpr BilingualText passwordAgainPrompt{"Password again: ",
                                                   "Mot de passe, à nouveau : "};
// Asks for the password that protects the user's own key pair, not a message password.
inline constexpr BilingualText keyPasswordPrompt{"Password of your key pair: ",
                                                 "Mot de passe de votre paire de clefs : "};

// Reports.
inline constexpr BilingualText reportNotPrinted{
    "the message is hidden in %1, but this report could not be printed: %2",
    "le message est caché dans %1, mais ce compte rendu n'a pas pu être affiché : %2"};
// %1 is the reason the write to standard output failed.
inline constexpr BilingualText outputNotWritten{"cannot write to standard output: %1",
                                                "impossible d'écrire sur la sortie standard : %1"};
// %1 is the picture; these info... lines describe what a comment holds.
inline constexpr BilingualText infoNoComment{"%1: no message (no comment)",
                                             "%1 : aucun message (pas de commentaire)"};
// %2 is the byte count of the comment's plain text.
inline constexpr BilingualText infoPlainText{
    "%1: no message (a comment of %2 bytes of ordinary text)",
    "%1 : aucun message (un commentaire de %2 octets de texte ordinaire)"};
// Reported for a comment that carries a password-mode message.
inline constexpr BilingualText infoPasswordMessage{"%1: a message hidden with a password",
                                                   "%1 : un message caché avec un mot de passe"};
// Reported for a comment that carries a message for a public key.
inline constexpr BilingualText infoPublicKeyMessage{"%1: a message hidden for a public key",
                                                    "%1 : un message caché pour une clef publique"};
// Starts with a space and holds no file name, so it reads as a suffix to a line like
// infoPasswordMessage.
inline constexpr BilingualText infoArchive{" (%1 bytes enciphered)", " (%1 octets chiffrés)"};
// The same kind of suffix, for a payload stored without encryption.
inline constexpr BilingualText infoNotEnciphered{" (%1 bytes, NOT enciphered)",
                                                 " (%1 octets, NON chiffrés)"};

// Keys.
inline constexpr BilingualText nameUnrepresentable{
    "Your name holds a character that Windows-1252 cannot store: %1",
    "Votre nom contient un caractère que Windows-1252 ne peut pas enregistrer : %1"};
// %1 is the character that Windows-1252 cannot store.
inline constexpr BilingualText emailUnrepresentable{
    "Your e-mail address holds a character that Windows-1252 cannot store: %1",
    "Votre adresse e-mail contient un caractère que Windows-1252 ne peut pas enregistrer : %1"};
// %1 shows where the name fails to be valid UTF-8.
inline constexpr BilingualText nameNotUtf8{"Your name is not valid UTF-8: %1",
                                           "Votre nom n'est pas de l'UTF-8 valide : %1"};
// Same as nameNotUtf8, for the e-mail address.
inline constexpr BilingualText emailNotUtf8{
    "Your e-mail address is not valid UTF-8: %1",
    "Votre adresse e-mail n'est pas de l'UTF-8 valide : %1"};
// Followed by the closest entries, one per line.
inline constexpr BilingualText recipientUnknown{
    "no public key of your store has the name, e-mail address or number %1; the closest:",
    "aucune clef publique de votre carnet n'a le nom, l'adresse e-mail ou le numéro %1 ; les\n"
    "plus proches :"};
// Used when no entry of the store comes close to %1, so no list follows.
inline constexpr BilingualText recipientUnknownNoneClose{
    "no public key of your store has the name, e-mail address or number %1 (key list shows "
    "them all)",
    "aucune clef publique de votre carnet n'a le nom, l'adresse e-mail ou le numéro %1 (key\n"
    "list les montre toutes)"};
// Ends with a colon; the matching keys are listed after it so the user can pick one by number.
inline constexpr BilingualText recipientAmbiguous{
    "%1 names several public keys of your store; give the number of one of them:",
    "%1 désigne plusieurs clefs publiques de votre carnet ; donnez le numéro de l'une d'elles :"};
// Takes no argument; key import adds a correspondent's public key to the store.
inline constexpr BilingualText storeEmpty{
    "your store holds no public key: add your correspondent's with key import FILE",
    "votre carnet ne contient aucune clef publique : ajoutez celle de votre correspondant avec\n"
    "key import FICHIER"};
// Printed by key list when the store holds no public key.
inline constexpr BilingualText keyListEmpty{"No public key in your store.",
                                            "Aucune clef publique dans votre carnet."};
// The header of the number column in the key list.
inline constexpr BilingualText keyListNumber{"#", "N°"};
// %1 is the name and %2 the e-mail address; the capital N marks no as the default, and yes is y in
// English and o in French.
inline constexpr BilingualText deleteQuestion{"Delete the public key of %1 <%2>? [y/N] ",
                                              "Supprimer la clef publique de %1 <%2> ? [o/N] "};
// Without a terminal the question cannot be asked, so --yes must confirm the deletion instead.
inline constexpr BilingualText deleteNeedsTerminal{
    "no terminal to confirm the deletion on: add --yes",
    "aucun terminal où confirmer la suppression : ajoutez --yes"};
// Printed when the deletion is not confirmed.
inline constexpr BilingualText nothingDeleted{"nothing deleted", "rien n'est supprimé"};
// Uses the same name and e-mail address as deleteQuestion.
inline constexpr BilingualText keyDeleted{"Deleted: %1 <%2>", "Supprimée : %1 <%2>"};
// %1 and %2 are the files that now hold the previous pair.
inline constexpr BilingualText formerPairKept{
    "Your former key pair is kept as %1 and %2",
    "Votre ancienne paire de clefs est gardée sous %1 et %2"};
// A generic "file: reason" line that other messages can fill.
inline constexpr BilingualText fileFailed{"%1: %2", "%1 : %2"};
// Starts with a space, so it is appended to another message.
inline constexpr BilingualText addForce{" (add --force to replace it)",
                                        " (ajoutez --force pour le remplacer)"};

// Reasons a file operation failed, by errno.
inline constexpr BilingualText reasonNoSuchFile{"no such file or folder",
                                                "fichier ou dossier introuvable"};
// reasonText uses this for both EACCES and EPERM.
inline constexpr BilingualText reasonPermissionDenied{"permission denied", "permission refusée"};
// EISDIR.
inline constexpr BilingualText reasonIsADirectory{"it is a folder", "c'est un dossier"};
// ENOTDIR.
inline constexpr BilingualText reasonNotADirectory{"a part of the path is not a folder",
                                                   "une partie du chemin n'est pas un dossier"};
// ENOSPC.
inline constexpr BilingualText reasonNoSpace{"no space left on the device",
                                             "plus de place sur le périphérique"};
// EROFS.
inline constexpr BilingualText reasonReadOnlyFileSystem{
    "the file system is read-only", "le système de fichiers est en lecture seule"};
// EFBIG.
inline constexpr BilingualText reasonFileTooLarge{"the file is too large",
                                                  "le fichier est trop grand"};
// EIO.
inline constexpr BilingualText reasonInputOutput{"input/output error", "erreur d'entrée/sortie"};
// EPIPE, raised when a write goes to a pipe that no one reads any longer.
inline constexpr BilingualText reasonBrokenPipe{"the reader has gone (broken pipe)",
                                                "le lecteur est parti (tube cassé)"};
// ELOOP.
inline constexpr BilingualText reasonTooManyLinks{"too many levels of symbolic links",
                                                  "trop de niveaux de liens symboliques"};
// ENAMETOOLONG.
inline constexpr BilingualText reasonNameTooLong{"the name is too long", "le nom est trop long"};
// EDQUOT.
inline constexpr BilingualText reasonQuotaExceeded{"disk quota exceeded",
                                                   "quota de disque dépassé"};
// EBADF.
inline constexpr BilingualText reasonBadDescriptor{
    "no such open file descriptor", "aucun descripteur de fichier ouvert de ce numéro"};
// EEXIST.
inline constexpr BilingualText reasonExists{"the file exists", "le fichier existe"};
// Both EBUSY and ETXTBSY.
inline constexpr BilingualText reasonBusy{"the file is busy", "le fichier est occupé"};
// ENOMEM; reportCurrentError also uses it for std::bad_alloc.
inline constexpr BilingualText reasonOutOfMemory{"out of memory", "mémoire insuffisante"};
// EINVAL is worded as an operation the file does not allow.
inline constexpr BilingualText reasonInvalidArgument{"not possible on this file",
                                                     "impossible sur ce fichier"};
// Both ENODEV and ENXIO.
inline constexpr BilingualText reasonNoDevice{"no such device", "périphérique introuvable"};
// Both EMFILE and ENFILE.
inline constexpr BilingualText reasonTooManyOpenFiles{"too many open files",
                                                      "trop de fichiers ouverts"};
// EXDEV.
inline constexpr BilingualText reasonCrossDevice{"the files are on different file systems",
                                                 "les fichiers sont sur des systèmes de fichiers "
                                                 "différents"};
// ENOTEMPTY.
inline constexpr BilingualText reasonNotEmpty{"the folder is not empty",
                                              "le dossier n'est pas vide"};
// EOPNOTSUPP.
inline constexpr BilingualText reasonNotSupported{"not supported here", "non pris en charge ici"};
// EAGAIN.
inline constexpr BilingualText reasonTryAgain{"temporarily unavailable, try again",
                                              "momentanément indisponible, réessayez"};
// ESPIPE, raised when a positioned read or seek is attempted on a pipe.
inline constexpr BilingualText reasonNotSeekable{"the file cannot be read at a position (a pipe)",
                                                 "le fichier ne peut pas être lu à une position "
                                                 "(un tube)"};
// %1: the system's own text, %2 the error's symbolic name.
inline constexpr BilingualText reasonOther{"%1", "erreur système %2"};

}  // namespace quillmark::texts

namespace quillmark::cli {

// The width of UTF-8 text in characters, not bytes (the French texts hold accents).
std::size_t displayWidth(std::string_view utf8);

}  // namespace quillmark::cli
