#pragma once

#include <memory>

#include "message/password_pipeline.h"

namespace quillmark {

// The window's working components for the password pipeline: it owns the archive
// (HKStreams1) that every hide and show of the window goes through.
class WindowPipeline {
public:
    WindowPipeline();
    ~WindowPipeline();
    WindowPipeline(const WindowPipeline&) = delete;
    WindowPipeline& operator=(const WindowPipeline&) = delete;

    HideResult hide(const HideRequest& request);
    ShowResult show(const ShowRequest& request);

    THKStreams& HKStreams1() { return *archive_; }

private:
    std::unique_ptr<THKStreams> archive_;
};

}  // namespace quillmark
