#pragma once

#include "MusicDecoder.h"

#include <QString>

#include <memory>

// WAV, MP3, FLAC, Ogg and the other formats libsndfile reads.
std::unique_ptr<MusicDecoder> openSndFileDecoder(const QString& path);
