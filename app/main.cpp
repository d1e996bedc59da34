#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/MediaControls.h"
#include "app/MessageLog.h"
#include "app/Mpris.h"
#include "app/Platform.h"
#include "app/PlayerCommands.h"
#include "app/RemoteControl.h"
#include "app/SingleInstance.h"
#include "app/TForm1.h"
#include "app/Translations.h"
#include "audio/DSound.h"
#include "player/PlayerCore.h"
#include "player/ProgramFolders.h"

namespace {

// The application object, or the end of the program with one line on
// standard error where there is no desktop to show it on.
std::unique_ptr<Application> openApplication(int& argc, char** argv) {
    const DesktopCheck desktop;
    return std::make_unique<Application>(argc, argv);
}

}  // namespace

int main(int argc, char* argv[]) {
    const PlayerCommands commands = handleCommandLine(argc, argv);
    preferX11OnWayland(argc, argv);
    const std::unique_ptr<Application> app = openApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verdanel"));
    installTranslations(*app, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    // The program lives on in the tray without any window: only the close,
    // a second copy and a failed start-up end it, not the last box closed.
    QApplication::setQuitOnLastWindowClosed(false);
    // Matches the desktop entry, so that the desktop pairs the window with it.
    QGuiApplication::setDesktopFileName(QStringLiteral("verdanel"));
    logMessagesFromEnvironment();
    LoadDirectSoundLibrary();

    // A second copy ends here, before it sets the system volume, reads the
    // settings, shows a tray icon or plays a sound.
    TabfOneInstance abfOneInstance1;
    // The copies meet where they write, whatever their environment.
    abfOneInstance1.setFolder(
        chooseProgramFolders(QCoreApplication::applicationDirPath() + QLatin1Char('/')).writable);
    abfOneInstance1.setMessage(TabfOneInstance::tr("Program already running !"));
    abfOneInstance1.setShowMessage(true);
    // Commands go to the running copy in place of the message.
    if (!commands.empty()) {
        abfOneInstance1.setRequest(commands.encode());
    }
    if (!abfOneInstance1.Loaded()) {
        return commands.empty() ? 0 : statusForAnswer(abfOneInstance1.Answer());
    }

    // A second copy may ask while start-up waits on a message: the request
    // is kept until the window is there to come forward, and commands until
    // start-up is done.
    bool comeForwardAsked = false;
    std::vector<PlayerCommands> pending;
    if (!commands.empty()) {
        pending.push_back(commands);
    }
    const QMetaObject::Connection earlyRequest =
        QObject::connect(&abfOneInstance1, &TabfOneInstance::comeForwardRequested,
                         [&comeForwardAsked] { comeForwardAsked = true; });
    abfOneInstance1.setRequestHandler([&pending](const QByteArray& request) {
        return answerRequest(request, [&pending](const PlayerCommands& c) {
            pending.push_back(c);
            return QString();
        });
    });
    PlayerCore player;
    TForm1 form(player);
    QObject::disconnect(earlyRequest);
    QObject::connect(&abfOneInstance1, &TabfOneInstance::comeForwardRequested, &form,
                     &TForm1::comeForward);
    abfOneInstance1.setRequestHandler([&form](const QByteArray& request) {
        return answerRequest(request,
                             [&form](const PlayerCommands& c) { return applyCommands(form, c); });
    });
    if (player.isTerminated()) {
        return 0;
    }
    // A signal or the end of the desktop session closes through the core's close as
    // well, but does not wait on a write that fails.
    app->closeOnSignals([&form] { form.closeUnattended(); });
    QObject::connect(app.get(), &QGuiApplication::commitDataRequest, &form,
                     [&form] { form.closeUnattended(); });
    // Auto-play at start has taken the window into the tray (or the taskbar).
    if (!player.startedHidden() && !form.isVisible()) {
        form.show();
    }
    // The window is mapped by now: what its first frame needs besides, and
    // the tray icon, are made before the loop paints it.
    form.finishWindow();
    if (comeForwardAsked) {
        form.comeForward();
    }
    for (const PlayerCommands& c : pending) {
        if (const QString failure = applyCommands(form, c); !failure.isEmpty()) {
            std::fprintf(stderr, "verdanel: %s\n", qPrintable(failure.simplified()));
        }
    }
    // Nothing on screen needs the media controls: they register on the bus
    // once the loop runs, after the window has been mapped.
    std::unique_ptr<Mpris> mediaControls;
    QTimer::singleShot(0, &form, [&] { mediaControls = connectMediaControls(player, form); });
    return QApplication::exec();
}
