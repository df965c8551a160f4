/*
 * Wraps StreamArchive for archives that hold one named stream. One function builds a compressed
 * archive from the data and returns its bytes; the other loads such bytes under a key and copies
 * out the stream with that name.
 */
#include "archive/single_stream.h"

#include "archive/stream_archive.h"

namespace quillmark {

MemoryStream saveSingleStream(std::string_view name, std::string_view data, std::string_view key) {
    StreamArchive archive;
    MemoryStream stream(data);
    archive.addStream(name, &stream);
    MemoryStream serialised;
    archive.save(serialised, {.compress = true, .key = key});
    return serialised;
}

std::string loadSingleStream(std::span<const std::uint8_t> serialised, std::string_view name,
                             std::string_view key, std::int64_t expandedLimit) {
    MemoryStream source(serialised);
    StreamArchive archive;
    archive.load(source, key, expandedLimit);
    MemoryStream stream;
    // copyStreamTo rewinds stream to 0, so view() holds the whole entry; when no entry has the
    // name, nothing is written and the result is empty.
    archive.copyStreamTo(name, &stream);
    return std::string(stream.view());
}

}  // namespace quillmark
