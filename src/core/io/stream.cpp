/*
 * Implements the shared helpers of Stream on top of its virtual read and write.
 */
#include "io/stream.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace quillmark {

void Stream::readExact(std::span<std::uint8_t> buffer) {
    if (read(buffer) != buffer.size()) throw std::runtime_error("Stream read error");
}

void Stream::copyFrom(Stream& source, std::int64_t count) {
    if (count < 0) count = std::max<std::int64_t>(0, source.size() - source.position());
    // The chunk holds at most 64 KiB and no more than the copy needs. A source that ends early
    // makes readExact throw after earlier chunks have been written.
    std::vector<std::uint8_t> chunk(
        static_cast<std::size_t>(std::min<std::int64_t>(count, 1 << 16)));
    while (count > 0) {
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(count, chunk.size()));
        source.readExact(std::span(chunk).first(want));
        write(std::span(chunk).first(want));
        count -= static_cast<std::int64_t>(want);
    }
}

}  // namespace quillmark
