#pragma once

#include <gtest/gtest.h>

#include "audio/AudioOutput.h"
#include "audio/DSound.h"
#include "audio/WaveFormat.h"

inline WAVEFORMATEX pcm(uint16_t channels, uint16_t bits, uint32_t rate) {
    const auto align = static_cast<uint16_t>(channels * bits / 8);
    return {WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

// A device object of the engine mixing into the capture sink, which the test
// renders by hand.
class DeviceOnCaptureSink : public ::testing::Test {
protected:
    void SetUp() override {
        LoadDirectSoundLibrary();
        AudioOutput::instance().useCaptureSink(true);
        ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
    }
    void TearDown() override {
        device.reset();
        AudioOutput::instance().useCaptureSink(false);
    }

    DirectSoundPtr device;
};
