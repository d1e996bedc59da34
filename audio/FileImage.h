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
// A file that can't be opened for reading, anything but a regular file (a
// folder, a pipe, a device) and a file larger than MaxFileImageSize raise
// EFOpenError "Cannot open file %s". The image holds what could be read up
// to the size the file had when it was opened.
std::shared_ptr<const QByteArray> readFileImage(const QString& path);

// The largest WAV file there can be: the RIFF chunk's header and the most
// its 32-bit size can count.
inline constexpr qint64 MaxFileImageSize = qint64{0xFFFFFFFF} + 8;
