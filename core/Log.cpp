#include "core/Log.h"

// Below critical nothing is written unless a rule asks for it.
Q_LOGGING_CATEGORY(lcAudio, "verdanel.audio", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcMedia, "verdanel.media", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcPlayer, "verdanel.player", QtCriticalMsg)
