#include <gtest/gtest.h>

#include "audio/AudioOutput.h"
#include "audio/DSound.h"
#include "audio/WaveFormat.h"

#include "ToolOutput.h"
#include "WaitFor.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <sched.h>

namespace {

DirectSoundBufferPtr silence(const DirectSoundPtr& device, uint32_t milliseconds) {
    const WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
    DSBUFFERDESC desc{DSBUFFERDESC_SIZE, 0x80E2, 44100 * milliseconds / 1000 * 2, 0, &format};
    DirectSoundBufferPtr buffer;
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    return buffer;
}

bool playing(const DirectSoundBufferPtr& buffer) {
    uint32_t status = 0;
    buffer->GetStatus(&status);
    return status & DSBSTATUS_PLAYING;
}

}  // namespace

TEST(AudioOutput, OpensWhileSomethingPlaysAndClosesWhenIdle) {
    LoadDirectSoundLibrary();
    AudioOutput& output = AudioOutput::instance();
    output.setIdleTimeout(std::chrono::milliseconds(100));
    DirectSoundPtr device;
    ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
    EXPECT_FALSE(output.deviceOpen());

    auto buffer = silence(device, 200);
    buffer->Play(0, 0, 0);
    EXPECT_TRUE(waitFor([&] { return output.deviceOpen(); }));
    EXPECT_TRUE(waitFor([&] { return !playing(buffer); }));
    EXPECT_TRUE(waitFor([&] { return !output.deviceOpen(); }));

    // A stream keeps it open until drained.
    auto stream = std::make_shared<StreamSource>();
    output.attachStream(stream);
    EXPECT_TRUE(waitFor([&] { return output.deviceOpen(); }));
    EXPECT_TRUE(waitFor([&] { return stream->framesPlayed() == 0 && output.deviceOpen(); }));
    stream->finish();
    EXPECT_TRUE(waitFor([&] { return !output.deviceOpen(); }));
    output.detachStream(stream);
    UnloadDirectSoundLibrary();
}

// A change is heard at once: what is queued is rendered again from the frame
// it reaches and written over, also while a stream plays on.
TEST(AudioOutput, AChangeRewritesWhatIsQueued) {
    LoadDirectSoundLibrary();
    AudioOutput& output = AudioOutput::instance();
    output.setIdleTimeout(std::chrono::seconds(5));
    DirectSoundPtr device;
    ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
    auto loop = silence(device, 100);
    auto other = silence(device, 100);
    auto stream = std::make_shared<StreamSource>();
    output.attachStream(stream);
    loop->Play(0, 0, DSBPLAY_LOOPING);
    other->Play(0, 0, DSBPLAY_LOOPING);
    ASSERT_TRUE(waitFor([&] { return output.deviceOpen(); }));
    EXPECT_EQ(output.backend(), AudioOutput::Backend::Pulse);
    const uint64_t rewrites = output.rewrites();

    other->Stop();
    EXPECT_TRUE(waitFor([&] { return output.rewrites() > rewrites; }));
    const uint64_t after = output.rewrites();
    output.detachStream(stream);
    EXPECT_TRUE(waitFor([&] { return output.rewrites() > after; }));
    EXPECT_TRUE(playing(loop));
    loop->Stop();
    UnloadDirectSoundLibrary();
}

// The render thread asks for real-time scheduling; where it is granted, it
// feeds the device with it.
TEST(AudioOutput, FeedsTheDeviceAtTheGrantedPriority) {
    LoadDirectSoundLibrary();
    AudioOutput& output = AudioOutput::instance();
    output.shutdown();
    DirectSoundPtr device;
    ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
    auto loop = silence(device, 100);
    loop->Play(0, 0, DSBPLAY_LOOPING);
    ASSERT_TRUE(waitFor([&] { return output.deviceOpen(); }));

    int fifo = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        fifo += sched_getscheduler(std::stoi(task.path().filename())) == SCHED_FIFO;
    if (output.renderPriority() == realtime::Granted::RealTime)
        EXPECT_GE(fifo, 1);
    else
        EXPECT_EQ(fifo, 0);
    loop->Stop();
    UnloadDirectSoundLibrary();
}

TEST(AudioOutput, RunsOnSilentlyWhenTheServerGoesAway) {
    LoadDirectSoundLibrary();
    AudioOutput& output = AudioOutput::instance();
    DirectSoundPtr device;
    ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
    auto loop = silence(device, 100);
    loop->Play(0, 0, DSBPLAY_LOOPING);
    ASSERT_TRUE(waitFor([&] { return output.deviceOpen(); }));

    ASSERT_TRUE(outputOf({"pactl", "exit"}));
    EXPECT_TRUE(waitFor([&] { return !output.deviceOpen(); }));
    // Sounds played once still come to their end, so whoever waits for them goes on.
    auto once = silence(device, 300);
    once->Play(0, 0, 0);
    EXPECT_TRUE(waitFor([&] { return !playing(once); }));
    EXPECT_TRUE(playing(loop));
    EXPECT_FALSE(output.deviceOpen());
    loop->Stop();
    UnloadDirectSoundLibrary();
}

// A sound started while the output shuts down (a worker thread playing as the
// program closes) waits for the old render thread to end before it starts a
// new one: two render threads at once would share the device and the clock,
// and the old one, its stop taken back, would never end (the test then hangs).
TEST(AudioOutput, AWakeDuringShutdownWaitsForTheOldRenderThread) {
    AudioOutput& output = AudioOutput::instance();
    std::atomic<bool> done{false};
    std::thread waker([&] {
        while (!done) {
            output.wake();
        }
    });
    for (int i = 0; i < 200; ++i) {
        output.shutdown();
    }
    done = true;
    waker.join();
    output.shutdown();
}

// The capture sink changes hands while sounds start on another thread (a
// worker playing at that moment), with the render thread just starting or
// running on: it parks before the caller renders, even when woken again
// while parked, the clock is set by one side at a time, and time never goes
// back.
TEST(AudioOutput, TheCaptureSinkChangesHandsWhileSoundsStart) {
    LoadDirectSoundLibrary();
    AudioOutput& output = AudioOutput::instance();
    DirectSoundPtr device;
    ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
    auto loop = silence(device, 100);
    uint64_t before = 0;
    for (int i = 0; i < 200; ++i) {
        output.useCaptureSink(true);
        std::thread starter([&] {
            for (int k = 0; k < 20; ++k)
                output.wake();
            loop->Play(0, 0, DSBPLAY_LOOPING);
        });
        output.renderCapture(64);
        output.useCaptureSink(false);
        starter.join();
        loop->Stop();
        const uint64_t heard = output.heardFrame();
        EXPECT_GE(heard, before);
        before = heard;
        // Every other time the render thread starts anew.
        if (i % 2)
            output.shutdown();
    }
    UnloadDirectSoundLibrary();
}
