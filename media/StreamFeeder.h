#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class MusicDecoder;
class StreamSource;

// The decoder thread of one play: decodes ahead into the output's stream and
// reports once the file is nearly played out, so the next file can be queued
// behind it without a gap. The render thread never waits on it.
class StreamFeeder {
public:
    // Frames of the file still queued when `nearlyDone` runs on this thread.
    static constexpr uint64_t kLeadFrames = 44100 * 3 / 10;

    // `startFrame`: the stream's written-frame count before this play.
    StreamFeeder(MusicDecoder& decoder, std::shared_ptr<StreamSource> stream, uint64_t startFrame,
                 std::function<void(uint64_t endFrame)> nearlyDone);
    ~StreamFeeder();  // stops the thread and waits for it
    StreamFeeder(const StreamFeeder&) = delete;
    StreamFeeder& operator=(const StreamFeeder&) = delete;

private:
    void run();
    // Sleeps for `ms` unless stopped; false once stopped.
    bool pause(int ms);

    MusicDecoder& decoder_;
    std::shared_ptr<StreamSource> stream_;
    uint64_t written_;
    std::function<void(uint64_t)> nearlyDone_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // Set by the owner's thread, read by the feeder's; the mutex only pairs
    // it with the condition variable's wake-up.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
