#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "texts/language.h"

namespace quillmark::cli {

// Reads at most `size` bytes, retrying interrupted reads; 0 at the end. Throws CliError
// ("cannot read" `name`) on failure.
std::size_t readSome(int fd, char* buffer, std::size_t size, const std::filesystem::path& name,
                     Language language);

// Writes all of bytes, retrying interrupted and partial writes. Returns 0, or the errno value of
// the failed write.
int writeAll(int fd, std::string_view bytes);

// Where scratch files go: $TMPDIR, else /tmp.
std::filesystem::path temporaryFolder();

}  // namespace quillmark::cli
