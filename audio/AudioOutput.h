#pragma once

// The one audio output of the process: 44100 Hz stereo, fed by a render
// thread from the software mixer. On a desktop it goes to the sound server
// (libpulse, which PipeWire serves too); where no server answers, to ALSA's
// default device. The choice is made once, at the first sound;
// VERDANEL_AUDIO=pulse or =alsa forces one.
//
// The server holds two seconds of mixed sound, so a playing scene wakes the
// process only a few times a second. A change (a start, a stop, a volume, a
// stream) takes effect at the first frame it can still reach, and what is
// queued from there on is rendered again and written over: every other
// voice goes on sample for sample.
//
// The device is opened when something starts playing and closed after an
// idle time (about 2 s), so an idle program holds no stream and makes no
// wake-ups. A keeper thread opens and closes it (DeviceKeeper), never the
// render thread. When the device can't be opened or goes away, the output
// runs on silently in real time and takes a new one when the keeper has it.

#include "audio/DeviceKeeper.h"
#include "audio/Mixer.h"
#include "audio/OutputDevice.h"
#include "audio/RealtimePriority.h"
#include "audio/StreamSource.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class AudioOutput {
public:
    using Backend = OutputBackend;

    static AudioOutput& instance();

    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    mixer::Mixer& mixer() { return mixer_; }

    void attachStream(std::shared_ptr<StreamSource> stream);
    // `cut`: what is queued of the stream is not heard any more; otherwise it
    // plays out.
    void detachStream(const std::shared_ptr<StreamSource>& stream, bool cut = true);

    // Something has started playing: opens the device if it is closed.
    void wake();
    // Whether sound can go out: the capture sink is in place, an output is
    // chosen, or a sound server or ALSA's default device is there. Waits
    // at most a second, and opens no device on the caller's thread.
    bool available();
    // Counts the devices taken and the moves of one to another sink: what
    // follows the default device (the system volume) looks again when it grows.
    uint64_t deviceChanges() const { return deviceChanges_.load(std::memory_order_acquire); }

    // The output frame the listener hears now, and the first one a change
    // made now can still reach.
    uint64_t heardFrame() const;
    uint64_t changeFrame() const;
    // Whether anything played when the render side last looked.
    bool sounding() const { return sounding_.load(std::memory_order_acquire); }

    // Tests: while on, nothing goes to a device and renderCapture() mixes on
    // the caller's thread.
    void useCaptureSink(bool on);
    bool captureSink() const { return capture_.load(); }
    std::vector<float> renderCapture(size_t frames);

    void setIdleTimeout(std::chrono::milliseconds timeout);
    uint64_t underruns() const { return underruns_.load(); }
    // Times what was queued has been rendered again and written over.
    uint64_t rewrites() const { return rewrites_.load(); }
    bool deviceOpen() const { return deviceOpen_.load(); }
    Backend backend() const { return backend_.load(); }
    // What the render thread was granted when it last started.
    realtime::Granted renderPriority() const { return priority_.load(); }

    // Stops the render thread and closes the device; a later wake() starts
    // them again.
    void shutdown();

private:
    using Clock = std::chrono::steady_clock;

    void run(DeviceKeeper& keeper);
    void waitUntilParked();
    void waitForNews(int timeoutMs);
    int cycle();
    void takeDevice();
    void closeDevice();
    void standStill();
    void noteDeviceCounts();
    void rewrite(uint64_t from);
    void fill(uint64_t heard);
    void renderSilently(uint64_t until);
    size_t renderBlock(uint64_t frame, size_t frames);
    void interrupt();
    void publishClock(uint64_t frame, bool running);
    uint64_t clockNow() const;

    mixer::Mixer mixer_;

    std::mutex threadMutex_;  // control side: starting and stopping the threads
    std::thread thread_;
    std::unique_ptr<DeviceKeeper> keeperThread_;  // started before and stopped after thread_
    int wakeFd_ = -1;                             // an eventfd that breaks the render thread's wait
    std::atomic<bool> quit_{false};
    std::atomic<bool> capture_{false};
    // The times the capture sink was put in place, and the last of them the
    // render thread has parked for.
    std::atomic<uint64_t> captureGeneration_{0};
    std::atomic<uint64_t> parkedFor_{0};
    std::atomic<uint64_t> idleFrames_;

    // The listener's clock: a frame at a moment, moving on in real time while
    // running. Written by the render side under a sequence count.
    std::atomic<uint64_t> clockSequence_{0};
    std::atomic<uint64_t> clockFrame_{0};
    std::atomic<int64_t> clockTime_{0};
    std::atomic<bool> clockRunning_{false};

    // Render thread only.
    DeviceKeeper* keeper_ = nullptr;
    std::unique_ptr<OutputDevice> device_;
    uint64_t streamBase_ = 0;       // the output frame of the device's frame 0
    uint64_t written_ = 0;          // the output frame up to which the device holds sound
    uint64_t lastSound_ = 0;        // the last frame known to sound
    uint64_t deviceUnderruns_ = 0;  // those of device_ already counted
    uint64_t deviceMoves_ = 0;      // and its moves
    std::vector<float> mix_;
    std::unique_ptr<int16_t[]> pcm_;  // 2 * kMaxQueueFrames, written before it is read

    std::atomic<Backend> backend_{Backend::None};
    std::atomic<bool> sounding_{false};
    std::atomic<uint64_t> underruns_{0};
    std::atomic<uint64_t> rewrites_{0};
    std::atomic<bool> deviceOpen_{false};
    std::atomic<uint64_t> deviceChanges_{0};
    // ALSA's default device opened on a thread of its own by available().
    std::mutex alsaCheckMutex_;
    std::future<bool> alsaCheck_;
    std::atomic<realtime::Granted> priority_{realtime::Granted::None};
};
