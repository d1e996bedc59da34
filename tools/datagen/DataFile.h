#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "Dsp.h"

namespace datagen {

// The bytes of one sound data file as the program stores it: a canonical 44-byte PCM WAV
// header with HeaderFiller over its three tags, then 16-bit samples.
std::vector<std::uint8_t> encodeDataFile(const Mono& interleaved, int channels);
std::vector<std::uint8_t> encodeDataFile(const Stereo& loop);

// Writes through a temporary file and a rename, so an interrupted run leaves no torn file.
void writeFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace datagen
