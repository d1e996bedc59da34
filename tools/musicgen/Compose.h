#pragma once

#include <string>

// The program's own background music: two MIDI pieces and two synthesized
// pads (the second becomes an MP3 in the build).
bool writeMorningLight(const std::string& path);
bool writeStillWater(const std::string& path);
bool writeSoftDrift(const std::string& path);
bool writeSlowTide(const std::string& path);
