#include <QApplication>
#include <QStringList>
#include <QTimer>

#include "platform/desktop_integration.h"
#include "widgets/interface_font.h"
#include "windows/about_box.h"
#include "windows/exit_after_show.h"
#include "windows/quillmark_window.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillmark"));
    // Menus and dialogs share the window's font.
    QApplication::setFont(quillmark::interfaceFont(13));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const bool exitAfterShow = arguments.removeAll(QStringLiteral("--exit-after-show")) > 0;
    const QString commandLine = arguments.join(QLatin1Char(' '));
    if (commandLine.toUpper().endsWith(QStringLiteral(".PKEY"))) {
        // Imported by the key window, which this build does not have yet.
        qCritical("Importing a public key file needs the key window, which this build lacks: %s",
                  qUtf8Printable(commandLine));
        return 1;
    }

    quillmark::TAbout about;
    quillmark::WindowHooks hooks;
    hooks.about = [&about] { about.exec(); };
    quillmark::TQuillmark window(nullptr, std::move(hooks));
    if (window.terminationRequested()) {
        // Another instance runs and was asked to come forward; the queued quit ends this one.
        return QApplication::exec();
    }
    window.attachWindow(about);
    if (exitAfterShow) {
        quillmark::quitAfterFirstExpose(window);
    }
    window.show();
    if (!exitAfterShow) {
        // Once the window shows: the desktop learns that this executable opens .pkey files.
        QTimer::singleShot(0, &window, [] {
            quillmark::registerPublicKeyFileType(QApplication::applicationFilePath());
        });
    }
    return QApplication::exec();
}
