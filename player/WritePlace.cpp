#include "player/WritePlace.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

bool mayWriteThrough(const QString& folder, const QString& path, uid_t owner) {
    const QString home = QFileInfo(folder).canonicalFilePath();
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (home.isEmpty() || resolved.isEmpty()) {
        return false;
    }
    // Where the file lies when nothing below the folder is a link.
    const QString inPlace =
        QDir::cleanPath(home + QLatin1Char('/') + QDir(folder).relativeFilePath(path));
    if (resolved == inPlace) {
        return true;
    }
    return resolved.startsWith(home + QLatin1Char('/')) && owner == ::geteuid();
}
