#pragma once

#include "Dsp.h"

namespace datagen {

// Every base layer is brought to this RMS level, so that switching scenes keeps the loudness.
inline constexpr double kLoopRmsDb = -21.0;
// No sample goes above this peak; louder peaks are bent softly below it.
inline constexpr double kCeilingDb = -1.0;

// Levels a looping bed to kLoopRmsDb, bends its peaks under the ceiling and turns the loop so
// that it starts where the sound is steady (the same level just before and after the join).
void masterLoop(Stereo& loop);

// Scales a one-shot sound to the given peak and fades its edges so that it starts and ends in
// silence.
void masterEvent(Mono& event, double peakDb);

}  // namespace datagen
