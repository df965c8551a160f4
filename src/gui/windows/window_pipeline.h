#pragma once

#include <string>
#include <string_view>

#include "keys/secret_text.h"
#include "message/password_pipeline.h"

namespace quillmark {

// The window's entry to the password and public-key pipelines.
class WindowPipeline {
public:
    WindowPipeline();
    ~WindowPipeline();
    WindowPipeline(const WindowPipeline&) = delete;
    WindowPipeline& operator=(const WindowPipeline&) = delete;

    HideResult hide(const HideRequest& request);
    ShowResult show(const ShowRequest& request);

    // Public-key mode: hiding for a recipient's public key, and showing with the pass phrase of
    // the user's key pair (the comment read first, so that the password is asked only when the
    // picture holds something to open).
    HideResult hideForRecipient(const HideRequest& request, std::string_view recipientKey);
    ShowResult showForKeyPair(std::string_view comment, SecretText passPhrase);
};

}  // namespace quillmark
