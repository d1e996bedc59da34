#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The pure part of the background music playlist: which files of a folder
// are music, their order, and the shuffle.
namespace musicplaylist {

// Music is told by the end of the name alone, in any case and with no dot
// needed: MID for MIDI, or one of the sampled formats below.
bool isMusicFileName(const QString& name);

// Sampled music, decoded by libsndfile: WAV, MP3, FLAC, OGG or OPUS at the
// end of the name. Such a piece has ended when its position reaches its length.
bool isSampledMusicFileName(const QString& name);

// Every non-empty music file directly in `folder` (hidden ones too), as
// folder + "/" + name; an empty path or a folder that cannot be listed gives
// nothing.
QStringList scanFolder(const QString& folder);

// Ascending, case-insensitive, in the user's locale.
void sortEntries(QStringList& entries);

// Scans the folders in turn, sorting the whole list after each one.
QStringList build(const QStringList& folders);

// With 3 or more entries: reseeds, then exchanges each entry i with a random
// one from i to the end. Shorter lists and the generator stay untouched.
void shuffle(QStringList& entries, const std::function<void()>& reseed,
             const std::function<int(int range)>& random);

}  // namespace musicplaylist
