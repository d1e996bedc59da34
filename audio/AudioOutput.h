#pragma once

// The one audio output of the process: ALSA PCM "default", 44100 Hz stereo,
// fed by a render thread from the software mixer. The device is opened when
// something starts playing and closed after an idle time (about 2 s), so an
// idle program holds no stream and makes no wake-ups. When the device can't
// be opened or goes away, the render thread runs on silently in real time and
// tries again when the next sound starts. A stop on purpose throws away what
// the device still holds, so that it is not heard out.

#include "Mixer.h"
#include "RealtimePriority.h"
#include "StreamSource.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class AudioOutput {
public:
    static AudioOutput& instance();

    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    mixer::Mixer& mixer() { return mixer_; }

    void attachStream(std::shared_ptr<StreamSource> stream);
    void detachStream(const std::shared_ptr<StreamSource>& stream);

    // Something has started playing: opens the device if it is closed.
    void wake();
    // Sound was stopped on purpose: what the device still holds of it is
    // thrown away instead of played out. Skipped while a stream plays on,
    // which would lose its queued part.
    void discardQueued();
    // Whether sound can go out: the capture sink is in place or the default
    // device opens.
    bool available();

    // Tests: while on, nothing goes to ALSA and renderCapture() mixes on the
    // caller's thread.
    void useCaptureSink(bool on);
    bool captureSink() const { return capture_.load(); }
    std::vector<float> renderCapture(size_t frames);

    void setIdleTimeout(std::chrono::milliseconds timeout);
    uint64_t underruns() const { return underruns_.load(); }
    uint64_t discards() const { return discards_.load(); }
    bool deviceOpen() const { return deviceOpen_.load(); }
    // What the render thread was granted when it last started.
    realtime::Granted renderPriority() const { return priority_.load(); }

    // Stops the render thread and closes the device; a later wake() starts
    // them again.
    void shutdown();

private:
    enum class Write { Done, Interrupted, Failed };

    void run();
    void playUntilIdle();
    bool openDevice();
    void closeDevice();
    bool dropQueued();
    Write writeBlock(size_t frames);
    bool interruptWrite();
    void waitWritable();
    void interrupt();

    mixer::Mixer mixer_;

    std::mutex stateMutex_;
    std::condition_variable stateChanged_;
    std::thread thread_;
    bool parked_ = true;
    std::atomic<bool> quit_{false};
    std::atomic<bool> capture_{false};
    std::atomic<bool> wakePending_{false};
    std::atomic<bool> discard_{false};
    std::atomic<uint64_t> idleFrames_;
    int wakeFd_ = -1;  // an eventfd that breaks the render thread's wait for the device

    // Render thread only.
    void* pcm_ = nullptr;
    size_t blockFrames_ = 1024;
    std::vector<float> mix_;
    std::vector<int16_t> pcmBlock_;

    std::atomic<uint64_t> underruns_{0};
    std::atomic<uint64_t> discards_{0};
    std::atomic<bool> deviceOpen_{false};
    std::atomic<realtime::Granted> priority_{realtime::Granted::None};
};
