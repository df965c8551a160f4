#pragma once

#include <array>
#include <cstdint>

#include "lzh_constants.h"
#include "stream.h"

namespace quillmark::lzh {

// Packs bits most significant first and writes them to a stream in 8192-byte chunks.
class BitWriter {
public:
    explicit BitWriter(Stream& dest) : dest_(dest) {}
    BitWriter(const BitWriter&) = delete;
    BitWriter& operator=(const BitWriter&) = delete;

    // Appends the low count bits of value (count <= 16; value has no bits above them).
    void putBits(unsigned count, std::uint32_t value) {
        pending_ = (pending_ << count) | value;
        pendingCount_ += count;
        while (pendingCount_ >= 8) {
            pendingCount_ -= 8;
            emit(static_cast<std::uint8_t>(pending_ >> pendingCount_));
        }
    }

    // Completes the last partial byte with zero bits and writes out everything buffered.
    void finish();

private:
    void emit(std::uint8_t byte) {
        buffer_[used_++] = byte;
        if (used_ == buffer_.size()) flushBuffer();
    }
    void flushBuffer();

    Stream& dest_;
    std::array<std::uint8_t, kChunkSize> buffer_{};
    std::size_t used_ = 0;
    std::uint32_t pending_ = 0;  // only the low pendingCount_ bits are still to be written
    unsigned pendingCount_ = 0;
};

}  // namespace quillmark::lzh
