#pragma once

#include <string>
#include <string_view>

namespace quillmark::cli {

// Text that came from a file (a name, an e-mail address, a file name), made safe to print on a
// terminal and in tab-separated columns: what a terminal would act on instead of showing is
// written as a visible escape, and a backslash as "\\" so that escapes read back unambiguously:
//   tab, line feed, carriage return        \t \n \r
//   other C0 controls, DEL, bytes that are  \xHH
//   not UTF-8
//   C1 controls, and the invisible marks    \u0085, \u202E ...
//   that reorder or hide text (U+200B-200F,
//   U+2028-202E, U+2060-2069, U+FEFF)
// Everything else, accented letters included, is kept as it is.
std::string printable(std::string_view utf8);

// A message's lines made safe to print on a terminal: as printable(), but line feeds and tabs are
// kept (they lay the message out) and a backslash stays as it is (the text is read, not parsed).
std::string printableLines(std::string_view utf8);

}  // namespace quillmark::cli
