/*
 * Tests MemoryStream, a byte buffer with a position. Writes overwrite from the position and extend
 * the buffer, and reads stop short at the end. copyFrom takes bytes from another stream's
 * position, and setSize truncates the buffer while keeping the position within it.
 */
#include "io/memory_stream.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

TEST(MemoryStream, WritesAtThePositionAndGrows) {
    MemoryStream stream("abcdef");
    stream.seek(4);
    stream.write("XYZ");
    EXPECT_EQ(stream.view(), "abcdXYZ");
    EXPECT_EQ(stream.position(), 7);
    // The size is 7, so seeking to 9 and writing leaves bytes 7 and 8 as zeros.
    stream.seek(9);
    stream.write("!");
    EXPECT_EQ(stream.view(), std::string_view("abcdXYZ\0\0!", 10));
}

TEST(MemoryStream, ReadsShortAtTheEndAndCopies) {
    MemoryStream source("hello");
    std::uint8_t buffer[8];
    source.seek(3);
    EXPECT_EQ(source.read(buffer), 2u);
    // At the end, read returns 0 rather than throwing.
    EXPECT_EQ(source.read(buffer), 0u);
    source.seek(1);
    MemoryStream dest;
    dest.copyFrom(source);
    EXPECT_EQ(dest.view(), "ello");
    source.seek(0);
    // Asking for 6 bytes from a 5-byte source throws runtime_error rather than copying short.
    EXPECT_THROW(dest.copyFrom(source, 6), std::runtime_error);
}

TEST(MemoryStream, SetSizeRefusesNegativeSizesAndClampsThePosition) {
    MemoryStream stream("abcdef");
    EXPECT_THROW(stream.setSize(-1), std::length_error);
    EXPECT_EQ(stream.size(), 6);
    stream.seek(6);
    // Shrinking to 2 pulls the position back from 6 to 2, so it never points past the end.
    stream.setSize(2);
    EXPECT_EQ(stream.position(), 2);
    EXPECT_EQ(stream.view(), "ab");
}

}  // namespace
}  // namespace quillmark
