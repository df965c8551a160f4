// The smallest Qt Widgets program that shows a window: the start-up peer of the main window.
#include <QApplication>
#include <QLabel>

#include "windows/exit_after_show.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Quillmark"));
    window.resize(465, 416);
    if (QApplication::arguments().contains(QStringLiteral("--exit-after-show"))) {
        quillmark::exitAfterFirstExpose(window);
    }
    window.show();
    return QApplication::exec();
}
