// A process ended by SIGINT, SIGTERM or SIGHUP while it writes a file leaves no temporary file.
// Each case runs in a child process, which the signal ends.
#include "io/termination_cleanup.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include "io/atomic_file.h"
#include "jpeg_fixtures.h"

namespace quillmark {
namespace {

using namespace quillmark::testing;

// Runs body in a child process and returns its wait status.
template <typename Body>
int statusOfChild(Body&& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(TerminationCleanup, ASignalRemovesTheTemporariesThenEndsTheProcess) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        ScratchDirectory dir{"termination"};
        writeBytes(dir / "picture.jpg", "old");
        const int status = statusOfChild([&] {
            removeTemporariesOnTermination();
            AtomicFileWriter inPlace(dir / "picture.jpg");
            AtomicFileWriter copy(dir / "copy.jpg");
            inPlace.write("half of the new");
            if (fileCount(dir.path()) != 3) ::_exit(1);
            ::raise(signal);
            ::_exit(2);  // not reached: the signal ends the process
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(fileCount(dir.path()), 1u);
        EXPECT_EQ(readBytes(dir / "picture.jpg"), "old");
    }
}

TEST(TerminationCleanup, IgnoredSignalsStayIgnoredAndEarlierHandlersStillRun) {
    ScratchDirectory dir{"termination"};
    const int status = statusOfChild([&] {
        std::signal(SIGHUP, SIG_IGN);
        std::signal(SIGINT, [](int) { ::_exit(42); });
        removeTemporariesOnTermination();
        removeTemporariesOnTermination();  // once is enough; twice changes nothing
        AtomicFileWriter writer(dir / "picture.jpg");
        ::raise(SIGHUP);
        if (fileCount(dir.path()) != 1) ::_exit(1);
        ::raise(SIGINT);
        ::_exit(2);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42);
    EXPECT_EQ(fileCount(dir.path()), 0u);
}

TEST(TerminationCleanup, CommittedAndAbandonedFilesLeaveTheRegistry) {
    ScratchDirectory dir{"termination"};
    const int status = statusOfChild([&] {
        removeTemporariesOnTermination();
        // More writers than the registry has slots, one after the other.
        for (int i = 0; i < 100; ++i) {
            AtomicFileWriter writer(dir / "picture.jpg");
            writer.write(std::to_string(i));
            if (i % 2 == 0) writer.commit();
        }
        AtomicFileWriter last(dir / "picture.jpg");
        ::raise(SIGTERM);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(fileCount(dir.path()), 1u);
    EXPECT_EQ(readBytes(dir / "picture.jpg"), "98");
}

}  // namespace
}  // namespace quillmark
