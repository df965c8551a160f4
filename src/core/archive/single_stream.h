#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "io/memory_stream.h"

namespace quillmark {

class THKStreams;

// Archives that carry one stream, as messages and key files do.

// Resets archive (held streams dropped, Compressed and Encrypted set, Key := key), adds data
// under name and returns the serialised archive.
MemoryStream saveSingleStream(THKStreams& archive, std::string_view name, std::string_view data,
                              std::string_view key);

// Loads serialised under key (Key := key first), expanding at most expandedLimit bytes, and
// returns the data of the stream name, empty when there is none. Throws as LoadFromStream does
// (CorruptFileError) when the archive fails.
std::string loadSingleStream(THKStreams& archive, std::span<const std::uint8_t> serialised,
                             std::string_view name, std::string_view key,
                             std::int64_t expandedLimit);

}  // namespace quillmark
