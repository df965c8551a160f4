#pragma once

// Replaces the global operator new and delete so that a test can make allocations fail on
// demand. Include it in exactly one source file of a test program.

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace failing_allocations {

// Allocations of at least this many bytes throw std::bad_alloc.
inline std::atomic<std::size_t> failingSize{std::numeric_limits<std::size_t>::max()};

inline void* allocate(std::size_t size) {
    if (size >= failingSize) throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

inline void* allocateOrNull(std::size_t size) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace failing_allocations

// Allocations of at least size bytes (every allocation by default) fail while it lives.
class FailAllocations {
public:
    explicit FailAllocations(std::size_t size = 0) { failing_allocations::failingSize = size; }
    ~FailAllocations() {
        failing_allocations::failingSize = std::numeric_limits<std::size_t>::max();
    }
    FailAllocations(const FailAllocations&) = delete;
    FailAllocations& operator=(const FailAllocations&) = delete;
};

// Every plain form of operator new and delete, so that blocks from malloc go back to free.
void* operator new(std::size_t size) { return failing_allocations::allocate(size); }
void* operator new[](std::size_t size) { return failing_allocations::allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return failing_allocations::allocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return failing_allocations::allocateOrNull(size);
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
#pragma GCC diagnostic pop
void operator delete(void* block, std::size_t) noexcept { ::operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { ::operator delete[](block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { ::operator delete(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { ::operator delete[](block); }
