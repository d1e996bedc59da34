#include "media/MusicPlaylist.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace musicplaylist {

bool isSampledMusicFileName(const QString& name) {
    for (const char* end : {"WAV", "MP3", "FLAC", "OGG", "OPUS"}) {
        if (name.endsWith(QLatin1String(end), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

bool isMusicFileName(const QString& name) {
    return name.endsWith(QLatin1String("MID"), Qt::CaseInsensitive) || isSampledMusicFileName(name);
}

QStringList scanFolder(const QString& folder) {
    QStringList entries;
    if (folder.isEmpty()) {
        return entries;
    }
    // Files only: a folder never counts, whatever its name.
    const QFileInfoList infos =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& info : infos) {
        if (info.size() != 0 && isMusicFileName(info.fileName())) {
            entries << folder + QLatin1Char('/') + info.fileName();
        }
    }
    return entries;
}

void sortEntries(QStringList& entries) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(
        entries.begin(), entries.end(),
        [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

QStringList build(const QStringList& folders) {
    QStringList entries;
    for (const QString& folder : folders) {
        entries += scanFolder(folder);
        sortEntries(entries);
    }
    return entries;
}

void shuffle(QStringList& entries, const std::function<void()>& reseed,
             const std::function<int(int range)>& random) {
    const int n = int(entries.size());
    if (n < 3) {
        return;
    }
    reseed();
    for (int i = 0; i < n; ++i) {
        entries.swapItemsAt(i, i + random(n - i));
    }
}

}  // namespace musicplaylist
