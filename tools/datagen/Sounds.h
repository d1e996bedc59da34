#pragma once

#include "Dsp.h"
#include "Random.h"

namespace datagen {

// Looping beds (stereo) and one-shot events (mono), before levelling.

Stereo tranquilStream(Rng& rng);
Stereo waterfall(Rng& rng);
Stereo beachWaves(Rng& rng);
Stereo winterRain(Rng& rng);
Stereo jungleBed(Rng& rng);
Stereo stormRain(Rng& rng);
Stereo summerNight(Rng& rng);
Stereo heartbeat(Rng& rng);

Mono smallBirdPhrase(Rng& rng);
Mono heavySplash(Rng& rng);
Stereo gullCry(Rng& rng);
Mono windGust(Rng& rng);
Mono birdTrill(Rng& rng);
Mono hooting(Rng& rng);
Mono parrotSquawk(Rng& rng);
Mono thunderNear(Rng& rng);
Mono thunderFar(Rng& rng);
Mono thunderRolling(Rng& rng);
Mono owl(Rng& rng);
Mono frogCroak(Rng& rng);
Mono cicadaSwell(Rng& rng);

}  // namespace datagen
