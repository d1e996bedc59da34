#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "audio/DSound.h"

// Writes a sine of `hz` at `amplitude` into the whole of a buffer of 16-bit
// mono samples at 44100 Hz, through Lock and Unlock.
inline void writeTone(const DirectSoundBufferPtr& buffer, uint32_t frames, double hz,
                      double amplitude) {
    void* region = nullptr;
    uint32_t bytes = 0;
    ASSERT_EQ(buffer->Lock(0, 2 * frames, &region, &bytes, nullptr, nullptr, 0), DS_OK);
    auto* samples = static_cast<int16_t*>(region);
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(
            std::lround(amplitude * 32768 * std::sin(2 * M_PI * hz * i / 44100)));
    ASSERT_EQ(buffer->Unlock(region, bytes, nullptr, 0), DS_OK);
}
