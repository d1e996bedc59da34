#pragma once

#include <QString>

// What the tray and the media controls say of the auto-off countdown.

// "23 min left" while the countdown runs (`secondsLeft` > 0), in whole
// minutes rounded up, so that it never says 0; empty when it does not run.
QString timeLeftText(int secondsLeft);

// The tray icon's tooltip: the scene, and the time left while the countdown
// runs ("Summer Night - 23 min left"); the program's name before any scene.
QString trayHint(const QString& scene, int secondsLeft);
