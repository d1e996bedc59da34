#pragma once

// The gain FluidSynth plays General MIDI pieces at. Its default of 0.2 leaves
// them far quieter than sampled music; at this level the default pieces sit
// softly under the scenes, their loudest moments still below every scene's
// base layer. The default MP3 is rendered at the same gain.
inline constexpr double kMidiSynthGain = 0.8;
