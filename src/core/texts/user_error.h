#pragma once

#include <stdexcept>
#include <string>

#include "texts/bilingual_text.h"

namespace quillmark {

// An error the user must see. Carries its text in both languages so each front end picks the
// language; detail (a file name, a character) is appended after ": " and is not translated.
// what() gives the English text.
class UserError : public std::runtime_error {
public:
    explicit UserError(const BilingualText& text, std::string detail = {});

    // One of the constants of the text tables: compare with texts::noMessage and the like.
    const BilingualText& text() const { return text_; }
    const std::string& detail() const { return detail_; }
    // The text in language, followed by ": " and the detail when there is one.
    std::string in(Language language) const;

private:
    BilingualText text_;
    std::string detail_;
};

}  // namespace quillmark
