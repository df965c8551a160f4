#include "archive/single_stream.h"

#include "archive/hk_streams.h"

namespace quillmark {

MemoryStream saveSingleStream(THKStreams& archive, std::string_view name, std::string_view data,
                              std::string_view key) {
    archive.ClearStreams();
    archive.Compressed = true;
    archive.Encrypted = true;
    archive.Key = std::string(key);
    MemoryStream stream(data);
    archive.AddStream(name, &stream);
    MemoryStream serialised;
    archive.SaveToStream(serialised);
    return serialised;
}

std::string loadSingleStream(THKStreams& archive, std::span<const std::uint8_t> serialised,
                             std::string_view name, std::string_view key,
                             std::int64_t expandedLimit) {
    MemoryStream source(serialised);
    archive.Key = std::string(key);
    archive.LoadFromStream(source, expandedLimit);
    MemoryStream stream;
    archive.GetStream(name, &stream);
    return std::string(stream.view());
}

}  // namespace quillmark
