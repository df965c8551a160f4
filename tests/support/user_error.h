#pragma once

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "texts/user_error.h"

namespace quillmark {

// Failed comparisons of texts print the English text.
inline void PrintTo(const BilingualText& text, std::ostream* out) {
    *out << '"' << text.english << '"';
}

namespace testing {

// The text of the UserError the action throws; a test failure when it throws none.
inline BilingualText userErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const UserError& error) {
        return error.text();
    }
    ADD_FAILURE() << "no user error";
    return {};
}

}  // namespace testing
}  // namespace quillmark
