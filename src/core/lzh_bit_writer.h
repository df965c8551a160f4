#pragma once

#include <array>
#include <cstdint>

#include "lzh_constants.h"
#include "stream.h"

namespace quillmark::lzh {

static_assert(kChunkSize % 4 == 0);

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
        if (pendingCount_ >= 32) {
            pendingCount_ -= 32;
            emitWord(static_cast<std::uint32_t>(pending_ >> pendingCount_));
        }
    }

    // Completes the last partial byte with zero bits and writes out everything buffered.
    void finish();

private:
    // Whole words keep the buffer's fill a multiple of 4 until the end.
    void emitWord(std::uint32_t word) {
        buffer_[used_] = static_cast<std::uint8_t>(word >> 24);
        buffer_[used_ + 1] = static_cast<std::uint8_t>(word >> 16);
        buffer_[used_ + 2] = static_cast<std::uint8_t>(word >> 8);
        buffer_[used_ + 3] = static_cast<std::uint8_t>(word);
        used_ += 4;
        if (used_ == buffer_.size()) flushBuffer();
    }
    void flushBuffer();

    Stream& dest_;
    std::array<std::uint8_t, kChunkSize> buffer_{};
    std::size_t used_ = 0;
    std::uint64_t pending_ = 0;  // only the low pendingCount_ bits are still to be written
    unsigned pendingCount_ = 0;
};

}  // namespace quillmark::lzh
