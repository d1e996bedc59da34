#include "app/RemoteControl.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <exception>

#include "app/Autostart.h"
#include "app/TForm1.h"
#include "core/ErrorReport.h"
#include "player/PlayerCore.h"

namespace {

constexpr char Done[] = "done";
constexpr char Refused[] = "refused ";

void applyPlayback(PlayerCore& core, PlayerCommands::Playback playback) {
    switch (playback) {
        case PlayerCommands::Playback::Keep:
            return;
        case PlayerCommands::Playback::Play:
            if (!core.playing()) {
                core.play();
            }
            return;
        case PlayerCommands::Playback::Stop:
            if (core.playing()) {
                core.stop();
            }
            return;
        case PlayerCommands::Playback::Toggle:
            core.toggle();
            return;
    }
}

}  // namespace

QString applyCommands(TForm1& form, const PlayerCommands& commands) {
    if (form.isTerminated()) {
        return QStringLiteral("the program is closing");
    }
    PlayerCore& core = form.core();
    QString failure;
    try {
        // The same scene again would load it anew and start it over.
        if (commands.scene != 0 && commands.scene != core.currentScene()) {
            core.selectScene(static_cast<unsigned>(commands.scene));
        }
        applyPlayback(core, commands.playback);
        if (commands.timerMinutes != 0) {
            core.setAutoOffMinutes(commands.timerMinutes);
        }
        if (commands.music) {
            *commands.music ? core.turnMusicOn() : core.turnMusicOff();
        }
    } catch (const std::exception& e) {
        reportError(e);
        return errorText(e);
    }
    if (commands.autostart) {
        failure = AutostartEntry(QCoreApplication::applicationFilePath()).set(*commands.autostart);
    }
    if (commands.quit) {
        // After the answer has gone.
        QTimer::singleShot(0, &form, [&core] { runHandler([&core] { core.close(); }); });
    }
    return failure;
}

QByteArray answerRequest(const QByteArray& request,
                         const std::function<QString(const PlayerCommands&)>& apply) {
    const std::optional<PlayerCommands> commands = PlayerCommands::decode(request);
    if (!commands) {
        return Refused + QByteArrayLiteral("a request it does not know");
    }
    const QString failure = apply(*commands);
    if (failure.isEmpty()) {
        return Done;
    }
    // One line, whatever the text held.
    return Refused + failure.simplified().toUtf8();
}

int statusForAnswer(const QByteArray& answer) {
    if (answer == Done) {
        return 0;
    }
    QByteArray why = answer.startsWith(Refused)
                         ? answer.mid(int(sizeof Refused) - 1)
                         : QByteArrayLiteral("the running copy did not answer");
    // Said on a terminal: nothing there may steer it.
    for (char& c : why) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    std::fprintf(stderr, "verdanel: %s\n", why.constData());
    return 1;
}
