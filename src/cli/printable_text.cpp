#include "printable_text.h"

#include <cstdio>

namespace quillmark::cli {
namespace {

struct Character {
    char32_t value = 0;
    std::size_t length = 0;  // 0: the bytes are not UTF-8
};

Character decode(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned first = byte(0);
    // ASCII is a single byte that stands for itself.
    if (first < 0x80) return {first, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // The top bits of the lead byte give the sequence length: 110xxxxx starts 2 bytes, 1110xxxx
    // starts 3, and 11110xxx starts 4.
    if ((first & 0xE0) == 0xC0) {
        length = 2, value = first & 0x1F, minimum = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, value = first & 0x0F, minimum = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, value = first & 0x07, minimum = 0x10000;
    } else {
        return {};
    }
    // A sequence cut short by the end of the text is invalid.
    if (text.size() < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {};
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, values above U+10FFFF and surrogates are rejected: C0 80 decodes to 0, which
    // is below 0x80, so both bytes are escaped.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    return {value, length};
}

// The C1 controls, zero-width and direction marks, line and paragraph separators, bidirectional
// embeddings and isolates, and the byte-order mark: none of these shows up visibly on a terminal.
bool isHidden(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

enum class Layout { Field, Lines };

std::string escaped(std::string_view utf8, Layout layout) {
    const bool field = layout == Layout::Field;
    std::string shown;
    shown.reserve(utf8.size());
    char escape[16];
    while (!utf8.empty()) {
        const Character c = decode(utf8);
        // Only one byte is consumed, so decoding starts again at the next byte: "\xE9t" is shown
        // as the escape for E9 followed by "t".
        if (c.length == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(utf8[0]));
            shown += escape;
            utf8.remove_prefix(1);
            continue;
        }
        // In the lines layout, tab, newline and backslash pass through unchanged; CR is still
        // escaped.
        if (!field && (c.value == '\t' || c.value == '\n' || c.value == '\\')) {
            shown += static_cast<char>(c.value);
        } else if (c.value == '\t') {
            shown += "\\t";
        } else if (c.value == '\n') {
            shown += "\\n";
        } else if (c.value == '\r') {
            shown += "\\r";
        } else if (c.value == '\\') {
            shown += "\\\\";
        } else if (c.value < 0x20 || c.value == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c.value));
            shown += escape;
        } else if (isHidden(c.value)) {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c.value));
            shown += escape;
        } else {
            shown.append(utf8.substr(0, c.length));
        }
        utf8.remove_prefix(c.length);
    }
    return shown;
}

}  // namespace

std::string printable(std::string_view utf8) { return escaped(utf8, Layout::Field); }

std::string printableLines(std::string_view utf8) { return escaped(utf8, Layout::Lines); }

}  // namespace quillmark::cli
