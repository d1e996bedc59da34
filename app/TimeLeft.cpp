#include "app/TimeLeft.h"

QString timeLeftText(int secondsLeft) {
    if (secondsLeft <= 0) {
        return {};
    }
    return QStringLiteral("%1 min left").arg((secondsLeft + 59) / 60);
}

QString trayHint(const QString& scene, int secondsLeft) {
    if (scene.isEmpty()) {
        return QStringLiteral("Verdanel");
    }
    const QString left = timeLeftText(secondsLeft);
    return left.isEmpty() ? scene : scene + QStringLiteral(" - ") + left;
}
