#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `contents` so that it is either the old
// file, whole, or the new one, whole: written beside it, every write and the
// sync to disk checked, then renamed over it. False when any step failed; the
// old file is untouched then and no temporary file is left behind.
bool replaceFileContents(const QString& path, const QByteArray& contents);

// The same for the name `path` itself: a link standing there is replaced by
// the new file, never followed.
bool replaceFileAt(const QString& path, const QByteArray& contents);
