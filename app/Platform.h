#pragma once

#include <QByteArray>

// What the program knows about the display session before Qt starts.
struct DisplaySession {
    QByteArray sessionType;         // XDG_SESSION_TYPE
    QByteArray waylandDisplay;      // WAYLAND_DISPLAY
    QByteArray x11Display;          // DISPLAY
    QByteArray chosenPlatform;      // QT_QPA_PLATFORM
    bool platformArgument = false;  // -platform on the command line
};

// The window's shape, dragging by the strip and the tray need X11: on a
// Wayland session that also offers an X11 display, and unless the user chose
// a platform, the program runs on X11.
bool preferX11(const DisplaySession& session);

// Reads the session from the environment and the arguments and, where
// preferX11 says so, asks Qt for the xcb platform. Call before QApplication.
void preferX11OnWayland(int argc, char** argv);

// While it lives, Qt's messages are held back: when Qt finds no display to
// open (its fatal error), the program ends with status 1 and one line saying
// that it needs a graphical desktop, instead of Qt's abort. Afterwards the
// held messages go out as usual. Make it just before QApplication.
class DesktopCheck {
public:
    DesktopCheck();
    ~DesktopCheck();
    DesktopCheck(const DesktopCheck&) = delete;
    DesktopCheck& operator=(const DesktopCheck&) = delete;
};
