/*
 * Thin POSIX read and write helpers: readSome retries reads cut off by a signal and turns other
 * failures into a language-aware file error, writeAll keeps writing until nothing is left, and
 * temporaryFolder picks the scratch directory.
 */
#include "descriptor_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "cli_error.h"

namespace quillmark::cli {

std::size_t readSome(int fd, char* buffer, std::size_t size, const std::filesystem::path& name,
                     Language language) {
    while (true) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw fileError(language, texts::cannotRead, name, errno);
    }
}

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A partial write drops only the bytes it took; the next pass sends the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

std::filesystem::path temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return folder && *folder ? folder : "/tmp";
}

}  // namespace quillmark::cli
