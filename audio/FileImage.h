#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// The whole of a file as one image in memory, read straight into a block of
// its own (ImageBlock): one copy from the file, none after it.
//
// The bytes belong to the shared pointer: a copy of the array made from it
// does not keep them alive.
//
// A file that can't be opened for reading, or a folder, raises EFOpenError
// "Cannot open file %s". The image holds what could be read up to the size
// the file had when it was opened.
std::shared_ptr<const QByteArray> readFileImage(const QString& path);
