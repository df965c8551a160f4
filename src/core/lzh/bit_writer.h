#pragma once

#include <array>
#include <cstdint>

#include "io/stream.h"
#include "lzh/constants.h"

namespace quillmark::lzh {

static_assert(kChunkSize % 4 == 0);

// Packs bits most significant first and writes them to a stream in 8192-byte chunks.
class BitWriter {
public:
    explicit BitWriter(Stream& dest) : dest_(dest) {}
    BitWriter(const BitWriter&) = delete;
    BitWriter& operator=(const BitWriter&) = delete;

    // Bits not yet written out: the low count bits of bits.
    struct Pending {
        std::uint64_t bits = 0;
        unsigned count = 0;
    };

    // Appends the low count bits of value (count <= 16; value has no bits above them).
    void putBits(unsigned count, std::uint32_t value) { putBits(pending_, count, value); }

    // The same on a copy of the pending bits that a hot loop keeps in registers: take it with
    // pending(), hand it back with setPending() before any other call.
    void putBits(Pending& pending, unsigned count, std::uint32_t value) {
        pending.bits = (pending.bits << count) | value;
        pending.count += count;
        if (pending.count >= 32) {
            pending.count -= 32;
            emitWord(static_cast<std::uint32_t>(pending.bits >> pending.count));
        }
    }
    Pending pending() const { return pending_; }
    void setPending(Pending pending) { pending_ = pending; }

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
    Pending pending_;
};

}  // namespace quillmark::lzh
