#pragma once

#include <cstdlib>
#include <string>

#include "archive/hk_streams.h"
#include "io/memory_stream.h"

namespace quillmark {

// A loaded archive, saved with its own settings and loaded again under key, must give the same
// plain body; aborts otherwise.
inline void checkArchiveRoundTrip(const THKStreams& archive, const std::string& key) {
    MemoryStream body;
    archive.SaveToStreamNor(body);
    MemoryStream saved;
    archive.SaveToStream(saved);
    THKStreams again;
    again.Key = key;
    again.LoadFromStream(saved);
    MemoryStream bodyAgain;
    again.SaveToStreamNor(bodyAgain);
    if (body.view() != bodyAgain.view()) std::abort();
}

}  // namespace quillmark
