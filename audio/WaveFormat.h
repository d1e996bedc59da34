#pragma once

#include <cstdint>

// The PCM format record handed to the device and buffer objects, laid out as
// the classic WAVEFORMATEX so that its fields keep their well-known names.
struct WAVEFORMATEX {
    uint16_t wFormatTag;
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;
};

inline constexpr uint16_t WAVE_FORMAT_PCM = 1;
