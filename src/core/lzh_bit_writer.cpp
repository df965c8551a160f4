#include "lzh_bit_writer.h"

#include <span>

namespace quillmark::lzh {

void BitWriter::finish() {
    // Seven zero bits complete any partial byte; the bits left over are never written.
    putBits(7, 0);
    while (pendingCount_ >= 8) {
        pendingCount_ -= 8;
        buffer_[used_++] = static_cast<std::uint8_t>(pending_ >> pendingCount_);  // room: used_ % 4 == 0
    }
    pendingCount_ = 0;
    flushBuffer();
}

void BitWriter::flushBuffer() {
    if (used_ != 0) dest_.write(std::span(buffer_).first(used_));
    used_ = 0;
}

}  // namespace quillmark::lzh
