#pragma once

#include <signal.h>

namespace quillmark {

// Makes SIGINT, SIGTERM and SIGHUP remove every temporary file that an AtomicFileWriter holds
// before the process ends by the signal's default action. A program calls it once at start;
// later calls do nothing. A signal the process ignores stays ignored. A handler installed before
// runs after the files are removed, in place of the default action; a handler installed later
// (to restore a terminal, say) should end by calling the one it replaced.
void removeTemporariesOnTermination();

// The registry behind it: a fixed number of slots, read by the signal handler without locks.
// Registering is best effort: a path longer than PATH_MAX or a full registry is not registered.
// Returns the slot, or -1.
int registerTemporary(const char* absolutePath) noexcept;
// Forgets a slot from registerTemporary (-1 does nothing).
void forgetTemporary(int slot) noexcept;

// Blocks the three signals in the calling thread while it lives, so that creating or renaming
// a temporary and registering or forgetting it happen as one step.
class TerminationSignalsBlocked {
public:
    TerminationSignalsBlocked() noexcept;
    ~TerminationSignalsBlocked();
    TerminationSignalsBlocked(const TerminationSignalsBlocked&) = delete;
    TerminationSignalsBlocked& operator=(const TerminationSignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

}  // namespace quillmark
