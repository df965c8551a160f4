#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "texts/messages.h"

namespace quillmark::testing {

// The message of the EUserError the action throws; a test failure when it throws none.
inline MessageId userErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EUserError& error) {
        return error.id();
    }
    ADD_FAILURE() << "no user error";
    return MessageId::NoMessage;
}

}  // namespace quillmark::testing
