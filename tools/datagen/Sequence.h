#pragma once

#include <functional>

#include "Dsp.h"
#include "Random.h"

namespace datagen {

// How a file that a layer plays each time an event fires holds several takes of the sound, so
// that the listener does not hear one identical sample come back.
struct SequenceShape {
    int minTakes;
    int maxTakes;
    double minGap;  // seconds from one take's end to the next take's start; < 0 overlaps
    double maxGap;
    double pitchSpread;  // each take plays faster or slower by up to this share (pitch and length)
    double levelSpreadDb;  // each take is 0..this many dB under the loudest
    double panSpread;      // mono takes sit within -panSpread..panSpread
    double maxSeconds;     // no take is added past this length
};

// Takes drawn afresh from `make`, each at its own speed, level and place, with irregular
// silences between them. The first take is always at full level.
Stereo sequence(Rng& rng, const std::function<Mono(Rng&)>& make, const SequenceShape& shape);
Stereo sequence(Rng& rng, const std::function<Stereo(Rng&)>& make, const SequenceShape& shape);

}  // namespace datagen
