#include "windows/window_pipeline.h"

#include "archive/hk_streams.h"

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

}  // namespace quillmark
