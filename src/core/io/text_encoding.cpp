/*
 * Converts text between UTF-8 and Windows-1252 and between LF and CR LF line breaks. Both encoding
 * directions run iconv through Converter, which converts until it meets a sequence it cannot
 * handle and reports how far it got. The caller then settles that one character itself, by writing
 * the byte for one of the five undefined Windows-1252 values or by throwing a UserError, and then
 * restarts iconv after it. storedFromUtf8 and utf8FromStored chain the encoding step and the
 * line-break step for texts going to and from storage.
 */
#include "io/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "texts/messages.h"

namespace quillmark {
namespace {

// Owns one iconv conversion descriptor, closed by the destructor; copying is deleted so no second
// object closes the same handle.
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(::iconv_open(to, from)) {
        // iconv_open signals failure with (iconv_t)-1, not null.
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::system_error(errno, std::generic_category(),
                                    std::string("No conversion from ") + from + " to " + to);
        }
    }
    ~Converter() { ::iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much of input as it can, appending to output. Returns the number of input bytes
    // consumed; stops short at a sequence it cannot convert.
    std::size_t convert(std::string_view input, std::string& output) {
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char buffer[4096];
        while (inLeft > 0) {
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = ::iconv(handle_, &in, &inLeft, &out, &outLeft);
            output.append(buffer, static_cast<std::size_t>(out - buffer));
            // A successful return loops until inLeft is zero, and E2BIG only means the 4096-byte
            // buffer filled; its bytes were appended above, so the loop goes round with an empty
            // buffer.
            if (result != static_cast<std::size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            break;  // EILSEQ or EINVAL (incomplete sequence at the end)
        }
        // Example: converting "a中b" to Windows-1252, iconv converts 'a', stops with EILSEQ at E4,
        // and 1 is returned.
        return input.size() - inLeft;
    }

private:
    iconv_t handle_;
};

// Windows maps the bytes Windows-1252 leaves undefined to the C1 controls of the same number.
bool isUndefinedInWindows1252(unsigned value) {
    return value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
}

struct DecodedCharacter {
    char32_t value = 0;
    std::size_t length = 0;  // 0 when the bytes are not UTF-8
};

// Rejects overlong forms (value below minimum), surrogates D800–DFFF and values above 10FFFF.
// Example: E4 B8 AD gives 0x4, then 0x138, then 0x4E2D, with length 3.
DecodedCharacter decodeUtf8(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text.empty()) return {};
    const unsigned first = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (first < 0x80) return {first, 1};
    if ((first & 0xE0) == 0xC0) {
        length = 2;
        value = first & 0x1F;
        minimum = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        value = first & 0x0F;
        minimum = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        value = first & 0x07;
        minimum = 0x10000;
    } else
        return {};
    // A sequence cut off at the end, as iconv's EINVAL case leaves it, counts as not UTF-8.
    if (text.size() < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {};
        value = value << 6 | (byte(i) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    return {value, length};
}

// "U+4E2D '中' at line 2, column 7"
std::string describeCharacter(std::string_view text, std::size_t offset,
                              const DecodedCharacter& c) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset;) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
            ++i;
            continue;
        }
        // Columns count characters, not bytes; a byte that does not decode counts as one column.
        const auto step = decodeUtf8(text.substr(i)).length;
        i += step ? step : 1;
        ++column;
    }
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c.value));
    std::string description = code;
    // Controls (below 20, 7F and 80–9F) are named by code only, so no unprintable bytes go into
    // the message.
    if (c.value >= 0x20 && c.value != 0x7F && !(c.value >= 0x80 && c.value < 0xA0)) {
        description.append(" '").append(text.substr(offset, c.length)).append("'");
    }
    return description + " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::string utf8ToWindows1252(std::string_view utf8) {
    Converter converter("WINDOWS-1252", "UTF-8");
    std::string result;
    result.reserve(utf8.size());
    std::size_t offset = 0;
    while (offset < utf8.size()) {
        offset += converter.convert(utf8.substr(offset), result);
        if (offset == utf8.size()) break;
        // iconv stopped here, at bytes that are not UTF-8 or at a valid character Windows-1252
        // lacks.
        const DecodedCharacter c = decodeUtf8(utf8.substr(offset));
        if (c.length == 0) {
            throw UserError(texts::invalidUtf8, "byte " + std::to_string(offset));
        }
        if (!isUndefinedInWindows1252(c.value)) {
            throw UserError(texts::unrepresentableCharacter, describeCharacter(utf8, offset, c));
        }
        // Only 81, 8D, 8F, 90 and 9D reach this line, so the code point fits in one byte.
        result += static_cast<char>(c.value);
        offset += c.length;
    }
    return result;
}

std::string windows1252ToUtf8(std::string_view text) {
    Converter converter("UTF-8", "WINDOWS-1252");
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    std::size_t offset = 0;
    while (offset < text.size()) {
        offset += converter.convert(text.substr(offset), result);
        if (offset == text.size()) break;
        // Only the undefined bytes stop the conversion; they map to U+0080..U+009F.
        const auto value = static_cast<unsigned char>(text[offset]);
        // Two-byte UTF-8 of the byte value: 81 becomes C2 81, that is U+0081.
        result += static_cast<char>(0xC0 | value >> 6);
        result += static_cast<char>(0x80 | (value & 0x3F));
        ++offset;
    }
    return result;
}

std::string toCrLf(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR is added only where it is missing, so "a\nb\r\nc" becomes "a\r\nb\r\nc".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) result += '\r';
        result += text[i];
    }
    return result;
}

std::string toLf(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped: "\r\r\n" becomes "\r\n".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        result += text[i];
    }
    return result;
}

std::string storedFromUtf8(std::string_view utf8) { return toCrLf(utf8ToWindows1252(utf8)); }

std::string utf8FromStored(std::string_view stored) { return windows1252ToUtf8(toLf(stored)); }

}  // namespace quillmark
