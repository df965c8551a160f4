/*
 * Fills the "%1" to "%9" placeholders of a text in one language from an argument list, scanning
 * the pattern once and copying every other character unchanged.
 */
#include "texts/bilingual_text.h"

#include <vector>

namespace quillmark {

std::string BilingualText::in(Language language,
                              std::initializer_list<std::string_view> arguments) const {
    const std::string_view pattern = in(language);
    const std::vector<std::string_view> values(arguments);
    std::string result;
    result.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // Only '%' followed by a digit 1 to 9 is a placeholder. A '%' at the end, or before any
        // other character, is copied as it is. With {"a.jpg"}, "%1 and %2" gives "a.jpg and ",
        // because %2 has no argument.
        if (pattern[i] == '%' && next >= '1' && next <= '9') {
            const auto index = static_cast<std::size_t>(next - '1');
            if (index < values.size()) result += values[index];
            // Steps past the digit so that it is not copied as well.
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

}  // namespace quillmark
