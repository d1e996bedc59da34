#include "MediaControls.h"

#include <QAbstractEventDispatcher>
#include <QFileInfo>
#include <QUrl>

#include "ErrorReport.h"
#include "Mpris.h"
#include "TForm1.h"

std::unique_ptr<Mpris> connectMediaControls(TForm1& form) {
    // The play state the user sees is Button1's caption; Play and Stop act as
    // a press of it would.
    const auto playing = [&form] { return form.Button1->text() == QStringLiteral("Stop"); };
    MprisHooks hooks;
    hooks.play = [&form, playing] {
        if (!playing()) {
            runHandler([&form] { form.Button1Click(); });
        }
    };
    hooks.stop = [&form, playing] {
        if (playing()) {
            runHandler([&form] { form.Button1Click(); });
        }
    };
    hooks.select = [&form](int scene) {
        if (scene != form.CurrentScene) {
            runHandler([&form, scene] { form.SelectSound(static_cast<unsigned>(scene)); });
        }
    };
    hooks.raise = [&form] { form.comeForward(); };
    hooks.quit = [&form] { runHandler([&form] { form.CloseProg(); }); };
    hooks.playing = playing;
    hooks.scene = [&form] { return form.CurrentScene.load(); };
    hooks.title = [&form] { return form.SceneTitle; };
    const QString icon = form.InstallDir + QStringLiteral("icons/verdanel-256.png");
    if (QFileInfo::exists(icon)) {
        hooks.artUrl = QUrl::fromLocalFile(icon).toString();
    }

    auto mpris = std::make_unique<Mpris>(std::move(hooks));
    mpris->registerOn();
    // The player changes only on the main thread, in its handlers: once the
    // loop has nothing more to do, the controls report what changed, if anything.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     mpris.get(), &Mpris::refresh);
    return mpris;
}
