#include <QApplication>
#include <QLabel>

#include "AlsaLibrary.h"

// A placeholder window until the player exists.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verdanel"));
    const bool sound = alsa::load();
    QLabel label(sound ? QStringLiteral("Verdanel") : QStringLiteral("Verdanel (no sound)"));
    label.resize(371, 346);
    label.show();
    return QApplication::exec();
}
