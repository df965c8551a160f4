// Memory running out while a message is expanded is an error of its own, never "Bad password" or
// "There no message in this picture". This program replaces operator new to make large
// allocations fail on demand.
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "archive/stream_archive.h"
#include "failing_allocations.h"
#include "io/hex_text.h"
#include "io/memory_stream.h"
#include "message/password_pipeline.h"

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
            const FailAllocations failing(64 << 10);
            EXPECT_THROW(decodePasswordPayload(payload, "secret"), std::bad_alloc);
            MemoryStream source(serialised.data());
            EXPECT_THROW(archive.load(source, "secret", kMessageExpandedLimit), std::bad_alloc);
        }
        EXPECT_EQ(decodePasswordPayload(payload, "secret").status, ShowStatus::Shown);
    }
}

}  // namespace
}  // namespace quillmark
