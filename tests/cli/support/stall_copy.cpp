// Preloaded into quillmark-cli by the interruption test: copying a picture's image data waits for
// a signal, so that the test can interrupt a hide while its temporary file exists.
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>

extern "C" ssize_t copy_file_range(int, off_t*, int, off_t*, std::size_t, unsigned int) {
    for (;;) ::pause();
}
