/*
 * Forms the English what() text and the per-language text of a user error the same way: the text,
 * then the untranslated detail.
 */
#include "texts/user_error.h"

#include <utility>

namespace quillmark {
namespace {

std::string withDetail(std::string_view text, const std::string& detail) {
    std::string result(text);
    // An empty detail adds nothing, so no lone ": " is left at the end.
    if (!detail.empty()) result.append(": ").append(detail);
    return result;
}

}  // namespace

UserError::UserError(const BilingualText& text, std::string detail)
    : std::runtime_error(withDetail(text.english, detail)),
      text_(text),
      detail_(std::move(detail)) {}

UserError::UserError(const BilingualText& text, std::string detail, std::exception_ptr cause)
    : UserError(text, std::move(detail)) {
    cause_ = std::move(cause);
}

std::string UserError::in(Language language) const {
    return withDetail(text_.in(language), detail_);
}

}  // namespace quillmark
