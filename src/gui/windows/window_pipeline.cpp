/*
 * Forwards each window request unchanged to a pipeline function: password hiding and showing,
 * hiding for a recipient's key, and decoding with the key pair's pass phrase. It holds no state.
 */
#include "windows/window_pipeline.h"

#include "message/public_key_pipeline.h"

namespace quillmark {

WindowPipeline::WindowPipeline() = default;

WindowPipeline::~WindowPipeline() = default;

HideResult WindowPipeline::hide(const HideRequest& request) { return hidePicture(request); }

ShowResult WindowPipeline::show(const ShowRequest& request) { return showPicture(request); }

HideResult WindowPipeline::hideForRecipient(const HideRequest& request,
                                            std::string_view recipientKey) {
    // The namespace qualifier is needed: an unqualified call would find this member first and call
    // it again.
    return quillmark::hideForRecipient(request, recipientKey);
}

ShowResult WindowPipeline::showForKeyPair(std::string_view comment, SecretText passPhrase) {
    return decodePublicKeyPayload(comment, std::move(passPhrase));
}

}  // namespace quillmark
