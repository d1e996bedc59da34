#include "app/TimeLeft.h"

#include <QCoreApplication>

QString timeLeftText(int secondsLeft) {
    if (secondsLeft <= 0) {
        return {};
    }
    return QCoreApplication::translate("TimeLeft", "%1 min left").arg((secondsLeft + 59) / 60);
}

QString trayHint(const QString& scene, int secondsLeft) {
    if (scene.isEmpty()) {
        return QStringLiteral("Verdanel");
    }
    const QString left = timeLeftText(secondsLeft);
    return left.isEmpty() ? scene : scene + QStringLiteral(" - ") + left;
}
