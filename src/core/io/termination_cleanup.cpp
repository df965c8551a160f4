/*
 * Keeps a fixed table of temporary paths that a handler for SIGINT, SIGTERM and SIGHUP unlinks
 * before passing the signal on. Writers claim a slot with registerTemporary and free it with
 * forgetTemporary. The handler acts only on live slots, using acquire loads that pair with the
 * release store made after a path is copied. TerminationSignalsBlocked masks the signals in one
 * thread, so that a file and its slot change together.
 */
#include "io/termination_cleanup.h"

#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>

namespace quillmark {
namespace {

constexpr std::array kTerminationSignals = {SIGINT, SIGTERM, SIGHUP};

// A slot moves from free to claimed while its path is copied, which the handler ignores, then to
// live, and back to free.
enum SlotState : int { kFree, kClaimed, kLive };

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads slot states");

// Global by necessity: a signal handler can reach nothing else.
std::array<Slot, 32> slots;
std::array<struct sigaction, kTerminationSignals.size()> previousActions;

// Uses only an atomic load and unlink for each live slot, which are safe to call from a signal
// handler.
void removeLiveTemporaries() noexcept {
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == kLive) ::unlink(slot.path);
    }
}

extern "C" void onTerminationSignal(int number, siginfo_t* info, void* context) {
    // errno is saved because unlink may change it while the interrupted code could be relying on
    // it.
    const int savedErrno = errno;
    removeLiveTemporaries();
    for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
        if (kTerminationSignals[i] != number) continue;
        const struct sigaction& previous = previousActions[i];
        // A previous handler replaces the default action, and it is called in whichever form it
        // was installed.
        if (previous.sa_flags & SA_SIGINFO) {
            previous.sa_sigaction(number, info, context);
        } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
            previous.sa_handler(number);
        } else {
            // Blocked while this handler runs: the default action follows its return.
            ::signal(number, SIG_DFL);
            ::raise(number);
        }
    }
    errno = savedErrno;
}

void installHandlers() {
    for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
        struct sigaction current {};
        ::sigaction(kTerminationSignals[i], nullptr, &current);
        // An ignored signal keeps SIG_IGN and gets no handler, so its entry in previousActions is
        // never consulted.
        if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
        previousActions[i] = current;
        struct sigaction action {};
        action.sa_sigaction = onTerminationSignal;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        // All three signals are masked while the handler runs, so a second one cannot interrupt
        // the removal or the chaining.
        for (const int other : kTerminationSignals) sigaddset(&action.sa_mask, other);
        ::sigaction(kTerminationSignals[i], &action, nullptr);
    }
}

}  // namespace

void removeTemporariesOnTermination() {
    static std::once_flag installed;
    // call_once makes the install happen once even when several threads call this at the same
    // time.
    std::call_once(installed, installHandlers);
}

int registerTemporary(const char* absolutePath) noexcept {
    const std::size_t length = std::strlen(absolutePath);
    // The copy includes the terminator, so length + 1 must fit in PATH_MAX.
    if (length >= PATH_MAX) return -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        int expected = kFree;
        // The compare-exchange lets threads race for slots without a lock, and only the thread
        // that wins a slot writes its path.
        if (!slots[i].state.compare_exchange_strong(expected, kClaimed)) continue;
        std::memcpy(slots[i].path, absolutePath, length + 1);
        // The release store comes after the copy, so the handler never sees a live slot with a
        // half-written path.
        slots[i].state.store(kLive, std::memory_order_release);
        return static_cast<int>(i);
    }
    return -1;
}

void forgetTemporary(int slot) noexcept {
    if (slot >= 0 && static_cast<std::size_t>(slot) < slots.size()) {
        slots[static_cast<std::size_t>(slot)].state.store(kFree, std::memory_order_release);
    }
}

TerminationSignalsBlocked::TerminationSignalsBlocked() noexcept {
    sigset_t blocked;
    sigemptyset(&blocked);
    // Only the three termination signals are added; the rest of the thread's mask is saved in
    // previous_ and restored by the destructor.
    for (const int signal : kTerminationSignals) sigaddset(&blocked, signal);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previous_);
}

TerminationSignalsBlocked::~TerminationSignalsBlocked() {
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace quillmark
