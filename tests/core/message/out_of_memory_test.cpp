// Memory running out while a message is expanded is an error of its own, never "Bad password" or
// "There no message in this picture". This program replaces operator new to make large
// allocations fail on demand.
#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "archive/stream_archive.h"
#include "io/hex_text.h"
#include "io/memory_stream.h"
#include "message/password_pipeline.h"

namespace {

std::atomic<std::size_t> failingSize{std::numeric_limits<std::size_t>::max()};

// Allocations of at least size bytes fail while it lives.
class FailLargeAllocations {
public:
    explicit FailLargeAllocations(std::size_t size) { failingSize = size; }
    ~FailLargeAllocations() { failingSize = std::numeric_limits<std::size_t>::max(); }
    FailLargeAllocations(const FailLargeAllocations&) = delete;
    FailLargeAllocations& operator=(const FailLargeAllocations&) = delete;
};

void* allocate(std::size_t size) {
    if (size >= failingSize) throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

void* allocateOrNull(std::size_t size) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

// Every plain form of operator new and delete, so that blocks from malloc go back to free.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size);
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

namespace quillmark {
namespace {

TEST(OutOfMemory, ExpandingAMessageThrowsBadAllocRatherThanReportingAPassword) {
    // 200 000 characters compress to a few hundred bytes and expand within the message limit.
    for (const bool encrypted : {true, false}) {
        SCOPED_TRACE(encrypted ? "enciphered" : "not enciphered");
        StreamArchive writer;
        MemoryStream stored(std::string(200000, 'a') + "06");
        writer.addStream("MEMO1", &stored);
        MemoryStream serialised;
        writer.save(serialised, {.key = encrypted ? "secret" : ""});
        const std::string payload = encodeHex(serialised.data());

        StreamArchive archive;
        {
            const FailLargeAllocations failing(64 << 10);
            EXPECT_THROW(decodePasswordPayload(payload, "secret"), std::bad_alloc);
            MemoryStream source(serialised.data());
            EXPECT_THROW(archive.load(source, "secret", kMessageExpandedLimit), std::bad_alloc);
        }
        EXPECT_EQ(decodePasswordPayload(payload, "secret").status, ShowStatus::Shown);
    }
}

}  // namespace
}  // namespace quillmark
