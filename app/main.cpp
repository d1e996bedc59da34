#include <QGuiApplication>
#include <QTimer>

#include "Application.h"
#include "DSound.h"
#include "MediaControls.h"
#include "MessageLog.h"
#include "Mpris.h"
#include "Platform.h"
#include "TForm1.h"

int main(int argc, char* argv[]) {
    preferX11OnWayland(argc, argv);
    Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verdanel"));
    // Matches the desktop entry, so that the desktop pairs the window with it.
    QGuiApplication::setDesktopFileName(QStringLiteral("verdanel"));
    logMessagesFromEnvironment();
    LoadDirectSoundLibrary();

    TForm1 form;
    if (form.Terminated) {
        return 0;
    }
    // A signal or the end of the desktop session closes through CloseProg as well.
    app.closeOnSignals([&form] { form.close(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form] { form.close(); });
    // Auto-play at start has taken the window into the tray (or the taskbar).
    if (!form.StartedHidden && !form.isVisible()) {
        form.show();
    }
    // Nothing on screen needs the media controls: they register on the bus
    // once the loop runs, after the window has been mapped.
    std::unique_ptr<Mpris> mediaControls;
    QTimer::singleShot(0, &form, [&] { mediaControls = connectMediaControls(form); });
    return QApplication::exec();
}
