#include <gtest/gtest.h>

#include "AudioOutput.h"
#include "DSound.h"
#include "WaveFormat.h"

#include <chrono>
#include <thread>

namespace {

// Polls a condition that the render thread makes true; fails after a generous bound.
template <typename F>
bool eventually(F condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

}  // namespace

TEST(AudioOutput, OpensWhileSomethingPlaysAndClosesWhenIdle) {
    LoadDirectSoundLibrary();
    AudioOutput& output = AudioOutput::instance();
    output.setIdleTimeout(std::chrono::milliseconds(100));
    DirectSoundPtr device;
    ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
    EXPECT_FALSE(output.deviceOpen());

    const WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
    DSBUFFERDESC desc{DSBUFFERDESC_SIZE, 0x80E2, 44100 / 5 * 2, 0, &format};
    DirectSoundBufferPtr buffer;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    buffer->Play(0, 0, 0);
    EXPECT_TRUE(eventually([&] { return output.deviceOpen(); }));
    uint32_t status = DSBSTATUS_PLAYING;
    EXPECT_TRUE(eventually([&] {
        buffer->GetStatus(&status);
        return status == 0;
    }));
    EXPECT_TRUE(eventually([&] { return !output.deviceOpen(); }));

    // A stream keeps it open until drained.
    auto stream = std::make_shared<StreamSource>();
    output.attachStream(stream);
    EXPECT_TRUE(eventually([&] { return output.deviceOpen(); }));
    EXPECT_TRUE(eventually([&] { return stream->framesPlayed() == 0 && output.deviceOpen(); }));
    stream->finish();
    EXPECT_TRUE(eventually([&] { return !output.deviceOpen(); }));
    output.detachStream(stream);
    UnloadDirectSoundLibrary();
}
