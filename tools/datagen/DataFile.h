#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "Dsp.h"

namespace datagen {

// The bytes of one sound data file as the program stores it: a canonical 44-byte PCM WAV
// header with HeaderFiller over its three tags, then 16-bit samples; where the file holds
// several takes (starting at the given frames of the sound), a "cue " chunk after the data
// marks where each starts.
std::vector<std::uint8_t> encodeDataFile(const Mono& interleaved, int channels,
                                         const std::vector<std::size_t>& takeStarts = {});
std::vector<std::uint8_t> encodeDataFile(const Stereo& sound,
                                         const std::vector<std::size_t>& takeStarts = {});

// Writes through a temporary file and a rename, so an interrupted run leaves no torn file.
void writeFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace datagen
