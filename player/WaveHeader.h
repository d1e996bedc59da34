#pragma once

#include <QString>

// The data files carry HeaderFiller over their "RIFF", "WAVEfmt" and "data"
// tags on disk. These put the standard tags back before a load and the filler
// back after it. The file is opened for reading and writing, never created or
// truncated, and held exclusively while it is written; a file that cannot be
// opened so raises EFOpenError "Cannot open file %s".
void restoreWaveHeader(const QString& path);
void scrambleWaveHeader(const QString& path);
