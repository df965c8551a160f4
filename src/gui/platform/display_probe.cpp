/*
 * Predicts, before any Qt application exists, which display platforms Qt will try and whether one
 * of them answers. platformsToTry rebuilds Qt's choice, and displayReachable tests each name
 * through platformReachable. preferReachableWayland may set $QT_QPA_PLATFORM, so it must run
 * before the other two for that change to reach their answer.
 */
#include "platform/display_probe.h"

#include <cstring>

#include <QDir>
#include <QFile>

#include "platform/local_socket.h"

#ifdef QUILLMARK_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace quillmark {
namespace {

constexpr int kConnectTimeoutMs = 2000;

// Keeps only the name of one entry: " wayland:opt" gives "wayland".
QByteArray platformName(const QByteArray& entry) { return entry.split(':').first().trimmed(); }

bool isWayland(const QByteArray& name) { return name.startsWith("wayland"); }

bool platformReachable(const QByteArray& name) {
    if (name == "xcb") {
        return DisplayProbe::x11Reachable();
    }
    if (isWayland(name)) {
        return DisplayProbe::waylandReachable();
    }
    return true;  // a platform that needs no display server
}

// Any -platform argument or a non-empty $QT_QPA_PLATFORM means the user chose, and
// preferReachableWayland then changes nothing.
bool platformChosenByUser(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0) {
            return true;
        }
    }
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

// Later sources overwrite earlier ones, so -platform beats the variable, which beats the session
// type.
QList<QByteArray> DisplayProbe::platformsToTry(int argc, const char* const* argv) {
    QByteArray chosen = "xcb";
    const QByteArray session = qgetenv("XDG_SESSION_TYPE");
    if (session == "wayland") {
        chosen = "wayland";
    }
    if (const QByteArray variable = qgetenv("QT_QPA_PLATFORM"); !variable.isEmpty()) {
        chosen = variable;
    }
    // Stops one short of the end so argv[i + 1] exists; with several -platform arguments the last
    // one wins.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0) {
            chosen = argv[i + 1];
        }
    }
    QList<QByteArray> names;
    // QT_QPA_PLATFORM="wayland;xcb" yields {wayland, xcb}; empty entries, as after a trailing ';',
    // are dropped.
    for (const QByteArray& entry : chosen.split(';')) {
        if (const QByteArray name = platformName(entry); !name.isEmpty()) {
            names.append(name);
        }
    }
    return names;
}

bool DisplayProbe::displayReachable(int argc, const char* const* argv) {
    for (const QByteArray& name : platformsToTry(argc, argv)) {
        if (platformReachable(name)) {
            return true;
        }
    }
    return false;
}

// Acts only on the default lone xcb choice, and only when X11 fails and Wayland answers.
bool DisplayProbe::preferReachableWayland(int argc, const char* const* argv) {
    if (platformChosenByUser(argc, argv) ||
        platformsToTry(argc, argv) != QList<QByteArray>{"xcb"} || x11Reachable() ||
        !waylandReachable()) {
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "wayland");
    return true;
}

bool DisplayProbe::x11Reachable() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        return false;
    }
#ifdef QUILLMARK_HAVE_X11
    // A real connection catches a $DISPLAY naming a dead server; without Xlib the variable alone
    // decides.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XCloseDisplay(display);
#endif
    return true;
}

bool DisplayProbe::waylandReachable() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")) {
        return true;  // a connection handed over by the compositor
    }
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    if (!QDir::isAbsolutePath(name)) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) {
            return false;
        }
        name = runtime + QLatin1Char('/') + name;
    }
    // Sends no data, so the answer is just whether connect succeeds within the timeout.
    return sendToLocalSocket(QFile::encodeName(name), {}, kConnectTimeoutMs);
}

}  // namespace quillmark
