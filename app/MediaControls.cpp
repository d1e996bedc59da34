#include "app/MediaControls.h"

#include <QFileInfo>
#include <QUrl>

#include "app/Mpris.h"
#include "app/TForm1.h"
#include "app/TimeLeft.h"
#include "core/ErrorReport.h"
#include "player/PlayerCore.h"

std::unique_ptr<Mpris> connectMediaControls(PlayerCore& core, TForm1& window) {
    // Play and Stop act as a press of the play button would.
    MprisHooks hooks;
    hooks.play = [&core] {
        if (!core.playing()) {
            runHandler([&core] { core.toggle(); });
        }
    };
    hooks.stop = [&core] {
        if (core.playing()) {
            runHandler([&core] { core.toggle(); });
        }
    };
    hooks.select = [&core](int scene) {
        if (scene != core.currentScene()) {
            runHandler([&core, scene] { core.selectScene(static_cast<unsigned>(scene)); });
        }
    };
    hooks.raise = [&window] { window.comeForward(); };
    hooks.quit = [&core] { runHandler([&core] { core.close(); }); };
    hooks.playing = [&core] { return core.playing(); };
    hooks.scene = [&core] { return core.currentScene(); };
    hooks.title = [&core] { return core.sceneTitle(); };
    hooks.timeLeft = [&core] { return timeLeftText(core.autoOffSecondsLeft()); };
    const QString icon = core.installDir() + QStringLiteral("icons/verdanel-256.png");
    if (QFileInfo::exists(icon)) {
        hooks.artUrl = QUrl::fromLocalFile(icon).toString();
    }

    auto mpris = std::make_unique<Mpris>(std::move(hooks));
    mpris->registerOn();
    // The controls report what changed when the core says so.
    QObject::connect(&core, &PlayerCore::playingChanged, mpris.get(), &Mpris::refresh);
    QObject::connect(&core, &PlayerCore::sceneChanged, mpris.get(), &Mpris::refresh);
    // Sent only when the text changes: once a minute while the countdown runs.
    QObject::connect(&core, &PlayerCore::autoOffChanged, mpris.get(), &Mpris::refresh);
    return mpris;
}
