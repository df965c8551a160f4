/*
 * Holds the fixed texts the window program prints before any window exists, each an English text
 * followed by its French one: the command-line help, and two messages for when neither an X server
 * nor a Wayland compositor answers. The help lists the public-key files to add, the options
 * --report-on-stderr, --exit-after-show, --help and --version, and points to quillmark-cli for
 * work in a terminal.
 */
#pragma once

#include "texts/bilingual_text.h"

namespace quillmark::texts {

// What the window's program prints before any window exists.

inline constexpr BilingualText windowHelp{
    "Usage: quillmark [OPTION]... [FILE.pkey]...\n"
    "Hides an enciphered message in a JPEG picture: the window.\n"
    "\n"
    "  FILE.pkey            add these public keys to your list, then end\n"
    "                       (exit status 1 when one could not be added)\n"
    "  --report-on-stderr   write messages to the standard error stream instead of\n"
    "                       showing them (for scripts); questions are answered No\n"
    "  --exit-after-show    end as soon as the window is first on screen\n"
    "  --help               show this help and end\n"
    "  --version            tell the version and end\n"
    "\n"
    "Without a display, quillmark-cli does the same work in a terminal\n"
    "(quillmark-cli --help).\n",
    "Usage : quillmark [OPTION]... [FICHIER.pkey]...\n"
    "Cache un message chiffré dans une image JPEG : la fenêtre.\n"
    "\n"
    "  FICHIER.pkey         ajoute ces clefs publiques à votre liste, puis s'arrête\n"
    "                       (code de sortie 1 si l'une n'a pas pu être ajoutée)\n"
    "  --report-on-stderr   écrit les messages sur la sortie d'erreur au lieu de les\n"
    "                       afficher (pour les scripts) ; les questions reçoivent Non\n"
    "  --exit-after-show    s'arrête dès que la fenêtre est à l'écran\n"
    "  --help               affiche cette aide et s'arrête\n"
    "  --version            indique la version et s'arrête\n"
    "\n"
    "Sans écran, quillmark-cli fait le même travail dans un terminal\n"
    "(quillmark-cli --help).\n"};

// The general message names the terminal tool's hide, show, info and key commands.
// noDisplayForImport replaces that with a ready command line whose %1 stands for the key files,
// already quoted for a shell, so a start that was given .pkey files can tell the user exactly what
// to type.
inline constexpr BilingualText noDisplay{
    "quillmark: no display to show the window on (neither an X server nor a Wayland "
    "compositor answers).\n"
    "In a terminal, quillmark-cli does the same work: quillmark-cli hide, show, info and key "
    "(quillmark-cli --help).\n",
    "quillmark : aucun écran où afficher la fenêtre (ni serveur X ni compositeur Wayland ne "
    "répond).\n"
    "Dans un terminal, quillmark-cli fait le même travail : quillmark-cli hide, show, info et "
    "key (quillmark-cli --help).\n"};

// %1: the files, quoted for a shell.
inline constexpr BilingualText noDisplayForImport{
    "quillmark: no display to show the window on (neither an X server nor a Wayland "
    "compositor answers).\n"
    "To add these public keys without one, run: quillmark-cli key import %1\n",
    "quillmark : aucun écran où afficher la fenêtre (ni serveur X ni compositeur Wayland ne "
    "répond).\n"
    "Pour ajouter ces clefs publiques sans écran, lancez : quillmark-cli key import %1\n"};

}  // namespace quillmark::texts
