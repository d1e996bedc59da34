#include "Platform.h"

#include <QtGlobal>

#include <cstring>

bool preferX11(const DisplaySession& session) {
    const bool wayland = session.sessionType == "wayland" || !session.waylandDisplay.isEmpty();
    return wayland && !session.x11Display.isEmpty() && session.chosenPlatform.isEmpty() &&
           !session.platformArgument;
}

void preferX11OnWayland(int argc, char** argv) {
    DisplaySession session{qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY"),
                           qgetenv("DISPLAY"), qgetenv("QT_QPA_PLATFORM")};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            session.platformArgument = true;
        }
    }
    if (preferX11(session)) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}
