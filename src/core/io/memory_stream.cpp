/*
 * Implements Stream over a byte vector; the size is the vector's size, and the position may lie
 * past it.
 */
#include "io/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quillmark {

std::size_t MemoryStream::read(std::span<std::uint8_t> buffer) {
    // A position at or past the end reads nothing, which also keeps the subtraction below from
    // underflowing.
    if (position_ >= size()) return 0;
    const auto count = std::min<std::size_t>(buffer.size(), bytes_.size() - position_);
    if (count) std::memcpy(buffer.data(), bytes_.data() + position_, count);
    position_ += static_cast<std::int64_t>(count);
    return count;
}

void MemoryStream::write(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    const auto end = static_cast<std::size_t>(position_) + bytes.size();
    // Writing past the end after a seek grows the vector, and resize fills the gap with zeros.
    if (end > bytes_.size()) bytes_.resize(end);
    std::memcpy(bytes_.data() + position_, bytes.data(), bytes.size());
    position_ = static_cast<std::int64_t>(end);
}

void MemoryStream::write(std::string_view bytes) {
    write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void MemoryStream::seek(std::int64_t position) {
    if (position < 0) throw std::out_of_range("Stream seek before the start");
    position_ = position;
}

void MemoryStream::setSize(std::int64_t size) {
    if (size < 0) throw std::length_error("Stream size below zero");
    bytes_.resize(static_cast<std::size_t>(size));
    // A cut pulls the position back to the new end; growing the buffer leaves it alone.
    position_ = std::min(position_, size);
}

}  // namespace quillmark
