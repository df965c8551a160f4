#include <QProcess>

#include "gui_test_support.h"

namespace quillmark {
namespace {

// The start-up measurement mode: the program ends by itself once its window is first on
// screen, also when the run before it ended the same way and left its single-instance socket.
TEST(ProgramStart, ExitAfterShowEndsOnceTheWindowIsShownRunAfterRun) {
    test::ScratchHome home;
    for (int run = 0; run < 2; ++run) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QUILLMARK_DATA_DIR"), home.path(QStringLiteral("keys")));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUILLMARK_EXECUTABLE), {QStringLiteral("--exit-after-show")});
        ASSERT_TRUE(program.waitForStarted(5000));
        ASSERT_TRUE(program.waitForFinished(20000)) << "run " << run << " did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    }
}

}  // namespace
}  // namespace quillmark
