#pragma once

#include <cstdint>
#include <vector>

#include "Score.h"

// A standard MIDI file, format 1: a conductor track and one track per part.
std::vector<uint8_t> midiFile(const Score& score);
