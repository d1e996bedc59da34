#pragma once

#include <QLoggingCategory>

// The program's log, one category per module. All are silent by default; a
// user turns them on with QT_LOGGING_RULES, e.g.
//   QT_LOGGING_RULES="verdanel.*=true" verdanel
// verdanel.audio:  the output device opened, closed, reopened; the backend
//                  chosen; underruns.
// verdanel.media:  music that cannot be opened or decoded.
// verdanel.player: scenes started and stopped, music on and off, messages shown.
Q_DECLARE_LOGGING_CATEGORY(lcAudio)
Q_DECLARE_LOGGING_CATEGORY(lcMedia)
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)
