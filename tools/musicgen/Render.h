#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kSampleRate = 44100;

// Interleaved stereo frames at kSampleRate, full scale 1.0.
using Audio = std::vector<float>;

// Plays a MIDI file through FluidSynth with the given SoundFont, faster than
// real time, including the reverb's ring-out. Throws std::runtime_error.
Audio renderMidi(const std::vector<uint8_t>& midi, const std::string& soundFont, double gain);

// Fades the ring-out over the last second, so that no encoder padding or
// rounding leaves a click at the end.
void fadeTail(Audio& audio);

// Both throw std::runtime_error; the file appears complete or not at all.
void writeMp3(const std::string& path, const Audio& audio);
void writeWav(const std::string& path, const Audio& audio);
