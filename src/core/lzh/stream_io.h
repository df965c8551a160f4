#pragma once

#include <cstdint>
#include <span>

#include "io/stream.h"

namespace quillmark::lzh {

// Reads until buffer is full or the source ends; returns the count read.
std::size_t readUpTo(Stream& source, std::span<std::uint8_t> buffer);

void writeInt32(Stream& dest, std::int32_t value);
// Reads a little-endian signed 32-bit value; throws CorruptFileError if fewer than 4 bytes remain.
std::int32_t readInt32(Stream& source);

}  // namespace quillmark::lzh
