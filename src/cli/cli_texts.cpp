/*
 * Counts UTF-8 characters as the bytes that are not continuation bytes (10xxxxxx), so "é" counts
 * one.
 */
#include "cli_texts.h"

namespace quillmark::cli {

std::size_t displayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (const char c : utf8) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return width;
}

}  // namespace quillmark::cli
