#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Finds the PCM format and the sample range of a WAV file image by the RIFF
// rules: chunk = 4-byte id, 32-bit little-endian size, payload padded to even.
namespace riff {

enum class Outcome {
    Loaded,
    NoWaveForm,        // no top-level "RIFF" chunk of form type "WAVE"
    NoFormatChunk,     // no "fmt " inside the form
    FormatReadFailed,  // "fmt " payload shorter than declared or than 16 bytes
    NoDataChunk,       // no usable "data" after "fmt "
};

struct WaveLayout {
    Outcome outcome = Outcome::NoWaveForm;
    bool formatRead = false;  // the format fields below are valid
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    // Only when Loaded: the sample range as offset and length into the image.
    size_t sampleOffset = 0;
    uint32_t sampleSize = 0;
    // Only when Loaded: where the takes of the sound begin, as byte offsets
    // into the sample range, ascending, from the cue points of a "cue "
    // chunk anywhere in the form; empty when there are fewer than two, and
    // then the whole range is one take.
    std::vector<uint32_t> takeStarts;
};

WaveLayout readWave(std::span<const uint8_t> image);

}  // namespace riff
