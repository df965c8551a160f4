#pragma once

#include <string_view>
#include <vector>

#include "io/stream.h"

namespace quillmark {

// A growable in-memory byte buffer with a size and a position.
class MemoryStream final : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::span<const std::uint8_t> bytes)
        : bytes_(bytes.begin(), bytes.end()) {}
    explicit MemoryStream(std::string_view bytes) : bytes_(bytes.begin(), bytes.end()) {}

    std::size_t read(std::span<std::uint8_t> buffer) override;
    void write(std::span<const std::uint8_t> bytes) override;
    void write(std::string_view bytes);

    std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    std::int64_t position() const override { return position_; }
    void seek(std::int64_t position) override;

    // Grows with zeros or cuts; a negative size throws std::length_error. The position is kept
    // unless it would lie past the new end.
    void setSize(std::int64_t size);
    void clear() {
        bytes_.clear();
        position_ = 0;
    }

    std::span<std::uint8_t> data() { return bytes_; }
    std::span<const std::uint8_t> data() const { return bytes_; }
    std::string_view view() const {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::int64_t position_ = 0;
};

}  // namespace quillmark
