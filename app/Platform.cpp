#include "app/Platform.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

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

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::vector<HeldMessage> heldMessages;
QtMessageHandler handlerBefore = nullptr;

QByteArray displayName(const char* variable) {
    const QByteArray value = qgetenv(variable);
    return value.isEmpty() ? QByteArrayLiteral("not set") : value;
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        heldMessages.push_back({type, context.category, text});
        return;
    }
    std::fprintf(stderr,
                 "verdanel: needs a graphical desktop (X11 or Wayland), and none could be "
                 "opened (DISPLAY %s, WAYLAND_DISPLAY %s)\n",
                 displayName("DISPLAY").constData(), displayName("WAYLAND_DISPLAY").constData());
    ::_exit(1);
}

}  // namespace

DesktopCheck::DesktopCheck() {
    handlerBefore = qInstallMessageHandler(holdMessage);
}

DesktopCheck::~DesktopCheck() {
    qInstallMessageHandler(handlerBefore);
    for (const HeldMessage& m : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    heldMessages.clear();
}
