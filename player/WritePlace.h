#pragma once

#include <QString>

#include <sys/types.h>

// The program writes only into its own folder. A symbolic link on the way to
// a file there (the file itself or a folder below `folder`) is followed only
// where it ends inside `folder` at a file of this user's own: never to
// another user's file nor out of the folder, where a write (as root above
// all) would change or replace a file that is not the program's.
//
// `path` names a file inside `folder`; `owner` is the owner of the file it
// leads to. True when the path goes through no link, or through links that
// may be followed.
bool mayWriteThrough(const QString& folder, const QString& path, uid_t owner);
