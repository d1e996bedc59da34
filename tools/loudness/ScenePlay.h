#pragma once

#include <cstdint>
#include <vector>

#include "DataSound.h"
#include "player/SceneCatalogue.h"

// A scene played as the program's scheduler plays it: the base layer looping, event bursts after
// the catalogue's random pauses, each event on its layer's volume and the burst's pan. With
// `varied` each play is drawn as the program draws it (EventVariation, seeded from `seed`): one
// take of the file, at a random rate within +-6 % and level within +-3 dB; without, each play is
// the whole file as it is. Reports levels, not samples.
struct ScenePlay {
    std::vector<double> mix50;                  // K-weighted 50 ms levels of what is heard, dB
    std::vector<double> bed50;                  // the same of the base layer alone
    std::vector<std::vector<double>> layer100;  // per event layer, its 100 ms K-weighted levels
    int plays = 0;
};

// `layers[0]` is the base; the others the event layers, in order.
ScenePlay playScene(const SceneDefinition& scene, const std::vector<const DataSound*>& layers,
                    double seconds, bool varied, std::uint64_t seed);
