/*
 * Tests that public key files named on the command line are imported at start-up.
 * publicKeyArguments is checked on its own as a filter over arguments. The fixture then runs the
 * real executable as a child process with the offscreen platform, a data folder under a scratch
 * home, and --report-on-stderr, so each import report arrives as one line on standard error
 * instead of in a dialog. One key pair is made per suite and reused: keyFile writes it under a
 * given name, and entry gives the store record that importing it should leave. The last test keeps
 * a single-instance MainWindow open in this process, so the child finds an instance already
 * running.
 */
#include "windows/start_up_import.h"

#include <QProcess>
#include <QSignalSpy>

#include "key_window_fixture.h"
#include "keys/key_store.h"
#include "platform/settings_store.h"
#include "platform/single_instance.h"
#include "window_fixture.h"

namespace quillmark {
namespace {

// Only arguments ending in ".pkey", in any letter case, are kept, in their order. "c.Pkey.txt" is
// dropped because the suffix is not last, the bare word "pkey" is not taken, "--flag" is dropped,
// and a space inside a name does no harm.
TEST(StartUpImport, EveryArgumentEndingInPkeyIsAFileToImport) {
    EXPECT_EQ(
        publicKeyArguments({"a.pkey", "--flag", "B.PKEY", "c.Pkey.txt", "my key.pKeY", "pkey"}),
        (QStringList{"a.pkey", "B.PKEY", "my key.pKeY"}));
}

// The program started with public key files, as the desktop starts it for a double-click.
class StartUpImportTest : public ::testing::Test {
protected:
    // The key pair is created once for the whole suite in its own temporary folder, so each test
    // is spared the key generation; only the key text is kept in key_.
    static void SetUpTestSuite() {
        people_ = new QTemporaryDir;
        key_ = testing::createKeyPair(KeyFiles(toPath(people_->path())), "Ann", "ann@example.org",
                                      "123456")
                   .key;
    }
    // Deleting people_ removes the folder the key pair was written to, which SetUpTestSuite
    // created.
    static void TearDownTestSuite() { delete people_; }

    // Writes the suite's key as a public key file of that name at the top of the scratch home and
    // returns its path. The file name is also the key's name, so each import can be told apart in
    // the store.
    QString keyFile(const std::string& name) {
        const QString path = home.path(QString::fromStdString(name));
        saveKeyFile(toPath(path), publicKeyText(entry(name)));
        return path;
    }
    // Every key file carries the same key and address, so the expected records differ only in the
    // name.
    static PublicKeyEntry entry(const std::string& name) {
        return {name, "someone@example.org", key_};
    }

    struct Run {
        int exitCode;
        QString reports;  // what the dialogs would have shown
    };
    // Runs the program on the given files until it ends and returns its exit code and everything
    // it wrote to standard error.
    Run start(const QStringList& files) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The child's data folder is files_.folder, so its imports land in files_.store, which the
        // tests then read back with loadKeyStore.
        environment.insert(QStringLiteral("QUILLMARK_DATA_DIR"), fromPath(files_.folder));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUILLMARK_EXECUTABLE),
                      QStringList{"--report-on-stderr"} + files);
        EXPECT_TRUE(program.waitForStarted(5000));
        // The event loop runs meanwhile, so a window of this process can answer.
        QSignalSpy finished(&program, &QProcess::finished);
        // The child may already have ended before the spy exists, and then finished would never
        // fire; checking the state first avoids waiting out the full 20 seconds.
        EXPECT_TRUE(program.state() == QProcess::NotRunning || finished.wait(20000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardError())};
    }

    test::ScratchHome home;
    // The store's folder is the home's "data" subfolder, apart from the key files that keyFile
    // writes at the home's top.
    KeyFiles files_{toPath(home.path(QStringLiteral("data")))};
    // Static so the static suite set-up can fill them; they outlive each test's fixture object.
    static inline QTemporaryDir* people_ = nullptr;
    static inline std::string key_;
};

// Both files are imported, one with an upper-case suffix. Each gives one "archived" line in
// argument order, the records reach the store in that same order, and exit code 0 follows when
// every file was imported.
TEST_F(StartUpImportTest, WithNoInstanceRunningEachFileIsImportedAndTheProgramEnds) {
    const Run run = start({keyFile("ann.pkey"), keyFile("bob.PKEY")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.reports,
              QStringLiteral("The new public key is archived\nThe new public key is archived\n"));
    EXPECT_EQ(loadKeyStore(files_.store), (std::vector{entry("ann.pkey"), entry("bob.PKEY")}));
}

TEST_F(StartUpImportTest, AFileThatCannotBeImportedIsReportedInTheUsersLanguage) {
    // Written before the child starts; the child's reports come out in French, so it reads this
    // same settings store.
    SettingsStore().write(settings::tongue, 2);  // French
    const QString ann = keyFile("ann.pkey");
    QFile damaged(home.path(QStringLiteral("damaged.pkey")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("26");
    damaged.close();
    // The same file is given twice with a damaged one between them. A failure does not stop the
    // later files: the third report says the key is already entered, the store keeps one record,
    // and any failure makes the exit code 1.
    const Run run = start({ann, damaged.fileName(), ann});
    EXPECT_EQ(run.exitCode, 1);
    // SkipEmptyParts drops the empty piece after the final line break, so three reports give three
    // items.
    const QStringList reports = run.reports.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(reports.size(), 3) << run.reports.toStdString();
    EXPECT_EQ(reports[0], QString::fromUtf8("La nouvelle clef est archivée"));
    // Only the fixed opening of this report is compared, because more text follows it.
    EXPECT_TRUE(reports[1].startsWith(QString::fromUtf8(
        "Ce fichier n'est pas un fichier de clef publique, ou il est endommagé")));
    EXPECT_EQ(reports[2], QString::fromUtf8("Cette clef public est déjà entrée"));
    EXPECT_EQ(loadKeyStore(files_.store), std::vector{entry("ann.pkey")});
}

TEST_F(StartUpImportTest,
       WithAnInstanceRunningTheFileIsImportedAndTheRunningWindowComesForwardWithItsListRead) {
    auto dialogs = std::make_shared<test::RecordingDialogs>();
    WindowOptions options;
    options.singleInstance = true;
    options.openUrl = [](const QUrl&) { return true; };
    // With singleInstance on, this window holds the single-instance role before the child starts;
    // openUrl reports success without opening anything.
    MainWindow running(dialogs, {}, options);
    // A window that asked to end at creation would leave nothing for the child to find running.
    ASSERT_FALSE(running.terminationRequested());
    KeyWindow keys(files_, dialogs, nullptr, nullptr, &running);
    running.attachKeyWindow(keys);
    // Minimized first, so that coming forward can be seen in isMinimized at the end.
    running.showMinimized();
    keys.showKeyList();
    // The recipient list starts empty, so a single item later can only come from the store being
    // read again after the import.
    ASSERT_EQ(running.recipientCombo->count(), 0);
    QSignalSpy restored(running.singleInstance, &SingleInstance::restoreRequested);

    const Run run = start({keyFile("ann.pkey")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.reports, QStringLiteral("The new public key is archived\n"));
    // The signal may already have fired while start() was waiting, so the count is checked before
    // waiting again.
    ASSERT_TRUE(restored.count() > 0 || restored.wait(10000));
    EXPECT_FALSE(running.isMinimized());
    EXPECT_EQ(running.recipientCombo->count(), 1);
    EXPECT_EQ(keys.listedEntries(), std::vector{entry("ann.pkey")});
    // The running instance showed no dialog; the only report went to the child's standard error.
    EXPECT_TRUE(dialogs->shown.empty());
}

}  // namespace
}  // namespace quillmark
