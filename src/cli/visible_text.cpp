/*
 * Copies UTF-8 text byte by byte and writes its control characters as hex escapes, so a terminal
 * shows them instead of acting on them. Multibyte characters pass through untouched.
 */
#include "visible_text.h"

namespace quillmark::cli {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void appendEscaped(std::string& out, const char* prefix, unsigned value) {
    out += prefix;
    out += kHexDigits[(value >> 4) & 0xF];
    out += kHexDigits[value & 0xF];
}

}  // namespace

std::string visibleText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // Line feed and tab are kept because they lay text out; carriage return and every other
        // byte below 0x20, plus DEL, become \xHH, e.g. 0x1B gives \x1B.
        if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) {
            appendEscaped(out, "\\x", byte);
        } else if (byte == 0xC2 && i + 1 < utf8.size() &&
                   static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            appendEscaped(out, "\\u00", static_cast<unsigned char>(utf8[++i]));
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

}  // namespace quillmark::cli
