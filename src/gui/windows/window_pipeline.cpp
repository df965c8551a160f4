#include "windows/window_pipeline.h"

#include "archive/hk_streams.h"
#include "message/public_key_pipeline.h"

namespace quillmark {

WindowPipeline::WindowPipeline() : archive_(std::make_unique<THKStreams>()) {}

WindowPipeline::~WindowPipeline() = default;

HideResult WindowPipeline::hide(const HideRequest& request)
{
    return hidePicture(request, *archive_);
}

ShowResult WindowPipeline::show(const ShowRequest& request)
{
    return showPicture(request, *archive_);
}

HideResult WindowPipeline::hideForRecipient(const HideRequest& request, std::string_view recipientKey)
{
    return quillmark::hideForRecipient(request, recipientKey, *archive_);
}

ShowResult WindowPipeline::showForKeyPair(std::string_view comment, SecretText passPhrase)
{
    return decodePublicKeyPayload(comment, std::move(passPhrase), *archive_);
}

}  // namespace quillmark
