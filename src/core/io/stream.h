#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quillmark {

// A byte stream with a size and a position, as the archive and its codecs use it.
// Reads return the number of bytes read (short at the end); writes either write everything or
// throw.
class Stream {
public:
    virtual ~Stream() = default;

    virtual std::size_t read(std::span<std::uint8_t> buffer) = 0;
    virtual void write(std::span<const std::uint8_t> bytes) = 0;

    virtual std::int64_t size() const = 0;
    virtual std::int64_t position() const = 0;
    // Positions past the end are allowed; a later write fills the gap with zeros.
    virtual void seek(std::int64_t position) = 0;

    // Reads exactly buffer.size() bytes or throws std::runtime_error.
    void readExact(std::span<std::uint8_t> buffer);
    // Copies count bytes from source's position (all that remains when count < 0) to this stream.
    void copyFrom(Stream& source, std::int64_t count = -1);
};

}  // namespace quillmark
