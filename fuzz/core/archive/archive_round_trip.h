#pragma once

#include <cstdlib>
#include <string>

#include "archive/stream_archive.h"
#include "io/memory_stream.h"

namespace quillmark {

// A loaded archive, saved in the format it was loaded from (enciphered under key when it was)
// and loaded again under key, must give the same plain body; aborts otherwise.
inline void checkArchiveRoundTrip(const StreamArchive& archive, const ArchiveFormat& format,
                                  const std::string& key) {
    MemoryStream body;
    archive.savePlainBody(body);
    MemoryStream saved;
    archive.save(saved, {.compress = format.compressed,
                         .key = format.enciphered ? std::string_view(key) : std::string_view()});
    StreamArchive again;
    again.load(saved, key);
    MemoryStream bodyAgain;
    again.savePlainBody(bodyAgain);
    if (body.view() != bodyAgain.view()) std::abort();
}

}  // namespace quillmark
