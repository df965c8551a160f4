#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "io/memory_stream.h"

namespace quillmark {

// Archives that carry one stream, as messages and key files do.

// The serialised archive holding data alone under name, compressed and enciphered under key
// (unenciphered when key is empty). Throws as StreamArchive::save does.
MemoryStream saveSingleStream(std::string_view name, std::string_view data, std::string_view key);

// The data of the stream name in the serialised archive, deciphered under key and expanded to
// at most expandedLimit bytes; empty when the archive has no such stream. Throws
// CorruptFileError when the archive does not load (StreamArchive::load), std::bad_alloc when
// memory runs out.
std::string loadSingleStream(std::span<const std::uint8_t> serialised, std::string_view name,
                             std::string_view key, std::int64_t expandedLimit);

}  // namespace quillmark
