/*
 * Builds the report of a hide, with each size written in groups of three digits and a chosen
 * separator.
 */
#include "texts/messages.h"

namespace quillmark {

std::string groupThousands(std::uint64_t value, std::string_view separator) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit that starts a group of three, counted from the right.
        // For 1234567 (seven digits) that is at i=1 and i=4, giving "1,234,567". 999 gets no
        // separator.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

std::string hideReport(std::string_view writtenFile, std::uint64_t oldSize, std::uint64_t newSize,
                       Language language, std::string_view thousandsSeparator) {
    return texts::messageHidden.in(language,
                                   {writtenFile, groupThousands(oldSize, thousandsSeparator),
                                    groupThousands(newSize, thousandsSeparator)});
}

}  // namespace quillmark
