#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "core/OwnedFd.h"

// A music file decoded to the output's format: interleaved stereo float
// frames at 44100 Hz, full scale 1.0.
class MusicDecoder {
public:
    static constexpr int kRate = 44100;

    virtual ~MusicDecoder() = default;

    // Fills up to `count` frames; fewer only at the end of the file.
    virtual size_t read(float* frames, size_t count) = 0;
    virtual int64_t lengthMs() const = 0;
};

inline constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

// Chooses the decoder from the file's content: a standard MIDI file goes to
// the synthesizer, everything else to libsndfile. Only a regular file is
// opened, and without blocking. Throws EMCIDeviceError
// naming the file and the reason when it cannot be played.
std::unique_ptr<MusicDecoder> openMusicDecoder(const QString& path,
                                               const QString& soundFont = kDefaultSoundFont);
