#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// The stored texts are Windows-1252 with CR LF line breaks; the edges of the program speak UTF-8
// with LF. These convert between the two.

// UTF-8 to Windows-1252. A character Windows-1252 cannot hold throws
// UserError(texts::unrepresentableCharacter) naming it and where it stands ("U+4E2D '中' at
// line 2, column 7"); bytes that are not UTF-8 throw UserError(texts::invalidUtf8) with their
// offset.
std::string utf8ToWindows1252(std::string_view utf8);

// Windows-1252 to UTF-8. Never fails: the five bytes Windows-1252 leaves undefined (81, 8D, 8F,
// 90, 9D) become the control characters of the same number, as Windows maps them.
std::string windows1252ToUtf8(std::string_view text);

// LF to CR LF; CR LF pairs and lone CRs are kept.
std::string toCrLf(std::string_view text);
// CR LF to LF; lone CRs are kept.
std::string toLf(std::string_view text);

// UTF-8 text as stored: converted to Windows-1252 with CR LF line breaks.
std::string storedFromUtf8(std::string_view utf8);
// A stored text for the edges: UTF-8 with LF line breaks.
std::string utf8FromStored(std::string_view stored);

}  // namespace quillmark
