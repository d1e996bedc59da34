#pragma once

#include <QString>

// The data files carry HeaderFiller over their "RIFF", "WAVEfmt" and "data"
// tags on disk. These put the standard tags back before a load and the filler
// back after it. The file is opened for reading and writing, never created or
// truncated, and held exclusively while it is written. A file that cannot be
// opened so, anything but a regular file, and a link that may not be followed
// out of the program folder `folder` (see WritePlace.h) raise EFOpenError
// "Cannot open file %s".
void restoreWaveHeader(const QString& path, const QString& folder);
void scrambleWaveHeader(const QString& path, const QString& folder);
