#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "Dsp.h"
#include "Random.h"

namespace datagen {

// The takes of an event file, one after the other, each starting where its span starts; the
// player plays one of them at a time.
template <class Sound>
struct Takes {
    Sound sound;
    std::vector<std::size_t> starts;  // frames
};

// `count` takes drawn afresh from `make`, each played at its own speed: a step of `spread`
// semitones from the next (in a shuffled order), so that no two takes share a contour, as
// different birds or splashes of different size would not. Each take is followed by `tail`
// seconds of silence.
Takes<Mono> takes(Rng& rng, const std::function<Mono(Rng&)>& make, int count, double spread,
                  double tail = 0.1);
Takes<Stereo> takes(Rng& rng, const std::function<Stereo(Rng&)>& make, int count, double spread,
                    double tail = 0.1);

}  // namespace datagen
