#pragma once

#include <QString>
#include <QStringList>

// Where the program reads and where it writes. A program folder of the user's
// own (the build tree, `make install`) serves for both. A folder shared by
// every user of the machine (the system package marks it with SharedMarker)
// or one the user cannot write is only read: each user then gets a private
// copy of the sound data, which the player rewrites around every load, and
// keeps the settings beside it.
struct ProgramFolders {
    QString installed;  // the program's own folder: music, help, icons
    QString writable;   // DATA/ and the settings file; empty when it could not be had
    QString error;      // why, when `writable` is empty
};

// The file whose presence in a program folder says it is shared by all users.
inline constexpr char SharedMarker[] = "system-wide";

// Where this user's copies of the program write, and so where they meet:
// `programDir` itself when it is a folder of the user's own, else the private
// folder, made for the user alone (without the data). Decided by the folder,
// never by a file in it: a damaged file in the user's own folder is reported
// when it is used. `programDir` and the folders returned end with '/'.
ProgramFolders chooseProgramFolders(const QString& programDir);

// chooseProgramFolders, and the data brought into a private folder.
// `dataFiles` are the data files' names relative to the program folder
// ("DATA/A000.001", ...).
ProgramFolders locateProgramFolders(const QString& programDir, const QStringList& dataFiles);

// The private folder: $XDG_DATA_HOME/verdanel/, or ~/.local/share/verdanel/.
QString privateFolder();

// Makes `target` (0700) and its DATA folder (0700) if needed, both the user's
// own, and copies into it each data file of `source` whose copy is missing or
// older than the source (0600, written whole or not at all). Nothing on
// success, else what went wrong.
QString preparePrivateCopy(const QString& source, const QString& target,
                           const QStringList& dataFiles);
