#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "app/PlayerCommands.h"

class TForm1;

// Carries out `commands` on the window's player, in their order (scene,
// playback, timer, music, autostart, quit), as the window's own controls
// would. Empty when done, else what went wrong; an error of the player is
// also reported as a handler's would be. The quit comes after the return.
QString applyCommands(TForm1& form, const PlayerCommands& commands);

// The running copy's answer to a request line from a second start: "done"
// once `apply` has carried it out, or "refused " and why.
QByteArray answerRequest(const QByteArray& request,
                         const std::function<QString(const PlayerCommands&)>& apply);

// The second start's end for the running copy's answer: 0 when done; else 1,
// with one line on standard error.
int statusForAnswer(const QByteArray& answer);
