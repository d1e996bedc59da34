#pragma once

#include "media/MusicDecoder.h"

#include <QString>

#include <memory>

// WAV, MP3, FLAC, Ogg and the other formats libsndfile reads.
// `file` is the open file at `path`; the decoder keeps it.
std::unique_ptr<MusicDecoder> openSndFileDecoder(const QString& path, OwnedFd file);
