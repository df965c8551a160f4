#pragma once

#include <exception>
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
    // As above, with the error that caused it (a FileError, say) for a front end that words
    // the detail in the user's language; detail is its English form.
    UserError(const BilingualText& text, std::string detail, std::exception_ptr cause);

    // One of the constants of the text tables: compare with texts::noMessage and the like.
    const BilingualText& text() const { return text_; }
    const std::string& detail() const { return detail_; }
    // The error that caused this one, or null.
    const std::exception_ptr& cause() const { return cause_; }
    // The text in language, followed by ": " and the detail when there is one.
    std::string in(Language language) const;

private:
    BilingualText text_;
    std::string detail_;
    std::exception_ptr cause_;
};

}  // namespace quillmark
