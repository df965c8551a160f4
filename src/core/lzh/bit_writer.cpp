#include "lzh/bit_writer.h"

#include <span>

namespace quillmark::lzh {

void BitWriter::finish() {
    // Seven zero bits complete any partial byte; the bits left over are never written.
    putBits(7, 0);
    while (pending_.count >= 8) {
        pending_.count -= 8;
        buffer_[used_++] =
            static_cast<std::uint8_t>(pending_.bits >> pending_.count);  // room: used_ % 4 == 0
    }
    pending_.count = 0;
    flushBuffer();
}

void BitWriter::flushBuffer() {
    if (used_ != 0) dest_.write(std::span(buffer_).first(used_));
    used_ = 0;
}

}  // namespace quillmark::lzh
