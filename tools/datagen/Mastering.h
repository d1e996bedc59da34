#pragma once

#include "Dsp.h"

namespace datagen {

// Every bed, played at its layer volume, has this integrated loudness (BS.1770), so that
// switching scenes keeps the loudness.
inline constexpr double kBedLufs = -25.0;
// A bed's peak at its layer volume stays under this, and an event's peak at its layer volume
// under kEventPeakDb: together they stay under full scale, so no bed and event can clip.
inline constexpr double kBedPeakDb = -8.0;
inline constexpr double kEventPeakDb = -4.6;
// No sample of any file goes above this.
inline constexpr double kCeilingDb = -1.0;

// Levels a looping bed to kBedLufs at its layer volume (in dB), bends its peaks softly under
// kBedPeakDb and turns the loop so that it starts where the sound is steady (the same level just
// before and after the join).
void masterLoop(Stereo& loop, double layerDb);

// Sets the takes of a one-shot sound (starting at `starts`) so that the loudest 400 ms of the
// loudest take, played at its layer volume, stand `overBed` LU above kBedLufs, or as near as its
// peak limits allow; fades the edges of each take so that it starts and ends in silence.
void masterEvent(Mono& event, const std::vector<std::size_t>& starts, double layerDb,
                 double overBed);
void masterEvent(Stereo& event, const std::vector<std::size_t>& starts, double layerDb,
                 double overBed);

}  // namespace datagen
