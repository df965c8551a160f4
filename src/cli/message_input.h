#pragma once

#include <string>

#include "texts/language.h"

namespace quillmark::cli {

// The message to hide, read from file ("" or "-": standard input, with a hint on a terminal) and
// made ready to store: Windows-1252 with CR LF, one final line break dropped, a UTF-8 byte-order
// mark dropped. Refused with exit 7 and a clear error: a NUL character, UTF-16 or UTF-32 text
// (named by its byte-order mark), a character Windows-1252 cannot hold (named with its line and
// column), a message longer than the window accepts (the limit stated). Reading stops past what
// any acceptable message can take, so a huge file costs no memory.
std::string readMessageToStore(const std::string& file, Language language);

// The password as stored (Windows-1252); a character it cannot hold, or bytes that are not UTF-8,
// are refused with exit 7 without showing any part of the password.
std::string passwordToStore(const std::string& utf8, Language language);

// The core's description of where a refused character stands ("U+4E2D '中' at line 2, column 7",
// "byte 5"), in language.
std::string localizedDetail(std::string detail, Language language);

}  // namespace quillmark::cli
