#include <iostream>
#include <memory>

#include <QApplication>
#include <QStringList>

#include "io/termination_cleanup.h"
#include "keys/data_folder.h"
#include "platform/desktop_integration.h"
#include "platform/early_start.h"
#include "platform/lock_key_watcher.h"
#include "widgets/application_style.h"
#include "widgets/interface_font.h"
#include "widgets/lazy_extension_icon_style.h"
#include "windows/about_box.h"
#include "windows/exit_after_show.h"
#include "windows/first_paint.h"
#include "windows/key_window.h"
#include "windows/main_window.h"
#include "windows/start_up_import.h"
#include "windows/stderr_dialogs.h"
#include "windows/text_conversion.h"

// quillmark [--exit-after-show] [--report-on-stderr] [--help] [--version] [FILE.pkey...]
//   FILE.pkey...        imported into the public key store; the program then ends (exit status
//                       1 when a file could not be stored)
//   --report-on-stderr  messages go to the standard error stream instead of dialogs (a script
//                       importing keys); questions are answered No
//   --exit-after-show   ends as soon as the window is first on screen (start-up measurement)
//   --help, --version   print and end, with or without a display
// Without a display it says which command-line tool does the job and ends with status 2.
int main(int argc, char* argv[]) {
    {
        QStringList rawArguments;
        for (int i = 1; i < argc; ++i) {
            rawArguments << QString::fromLocal8Bit(argv[i]);
        }
        if (const auto status = quillmark::answerBeforeApplication(
                argc, argv, quillmark::publicKeyArguments(rawArguments), std::cout, std::cerr)) {
            return *status;
        }
    }
    quillmark::removeTemporariesOnTermination();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillmark"));
    // Ties the windows to the menu entry: the Wayland app id, and the startup notification.
    QApplication::setDesktopFileName(quillmark::desktopEntryId());
    // Menus and dialogs share the window's font.
    QApplication::setFont(quillmark::interfaceFont(13));
    QApplication::setStyle(new quillmark::LazyExtensionIconStyle(quillmark::newApplicationStyle()));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const bool exitAfterShow = arguments.removeAll(QStringLiteral("--exit-after-show")) > 0;
    std::shared_ptr<quillmark::DialogService> dialogs;
    if (arguments.removeAll(QStringLiteral("--report-on-stderr")) > 0) {
        dialogs = std::make_shared<quillmark::StderrDialogService>();
    }
    const quillmark::KeyFiles keyFiles(
        quillmark::dataFolder(quillmark::toPath(QApplication::applicationDirPath())));
    if (const QStringList publicKeyFiles = quillmark::publicKeyArguments(arguments);
        !publicKeyFiles.isEmpty()) {
        return quillmark::importPublicKeysAtStartUp(publicKeyFiles, keyFiles, dialogs);
    }

    quillmark::AboutBox about;
    quillmark::WindowHooks hooks;
    hooks.about = [&about] { about.exec(); };
    quillmark::MainWindow window(dialogs, std::move(hooks));
    if (window.terminationRequested()) {
        // Another instance runs and was asked to come forward; the queued quit ends this one.
        return QApplication::exec();
    }
    window.attachWindow(about);
    // Once the window shows: the key window, first needed from the menus, is built, and the
    // desktop learns that this executable opens .pkey files (not when measuring start-up).
    std::unique_ptr<quillmark::KeyWindow> keys;
    quillmark::afterFirstPaint(window, [&] {
        keys = std::make_unique<quillmark::KeyWindow>(
            keyFiles, dialogs, nullptr, [&window] { return window.lockKeyWatcher->capsLock(); },
            &window);
        window.attachKeyWindow(*keys);
        if (!exitAfterShow) {
            quillmark::registerPublicKeyFileType(QApplication::applicationFilePath());
        }
    });
    if (exitAfterShow) {
        quillmark::exitAfterFirstExpose(window);
    }
    window.show();
    return QApplication::exec();
}
