#pragma once

#include <QByteArray>
#include <QList>

namespace quillmark {

// Finds out, before any QGuiApplication exists, whether Qt will find a display: Qt aborts the
// process when its platform plugin cannot connect, so the program asks first.
class DisplayProbe {
public:
    // The platforms Qt will try, in order, as it chooses them: `-platform NAME` among the
    // arguments, else $QT_QPA_PLATFORM (a ';' list, each entry possibly with ":options"), else
    // the session's type ($XDG_SESSION_TYPE), else xcb.
    static QList<QByteArray> platformsToTry(int argc, const char* const* argv);

    // True when one of those platforms can connect: an X server at $DISPLAY (xcb), a Wayland
    // compositor at $WAYLAND_SOCKET or $WAYLAND_DISPLAY (default "wayland-0", in
    // $XDG_RUNTIME_DIR) for wayland, and always for a platform that needs neither (offscreen,
    // vnc, eglfs...).
    static bool displayReachable(int argc, const char* const* argv);

    // When Qt would try only X11 by default, none answers and a Wayland compositor does, tells
    // Qt to use Wayland ($QT_QPA_PLATFORM); true when it did.
    static bool preferReachableWayland(int argc, const char* const* argv);

    static bool x11Reachable();
    static bool waylandReachable();
};

}  // namespace quillmark
