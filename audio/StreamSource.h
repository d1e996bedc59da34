#pragma once

// A stream of interleaved stereo float frames at 44100 Hz that one producer
// thread writes and the output's render thread takes: a lock-free ring with a
// single writer and a single reader.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class StreamSource {
public:
    explicit StreamSource(size_t capacityFrames = 32768);

    // Producer side. write() never blocks: it returns how many frames it took.
    size_t write(const float* frames, size_t count);
    size_t writable() const;
    // No more data follows.
    void finish();
    bool finished() const { return finished_.load(std::memory_order_acquire); }

    // Everything written before finish() has been taken.
    bool drained() const;
    // Frames taken by the output so far (it renders ahead of what is heard).
    uint64_t framesPlayed() const;
    void setGain(float gain);
    float gain() const { return gain_.load(std::memory_order_relaxed); }

    // Render side: copies up to `count` frames into `out`; returns the frames taken.
    size_t take(float* out, size_t count);
    size_t readable() const;
    // Not finished, or finished with frames left.
    bool active() const { return !drained(); }

private:
    std::vector<float> ring_;
    size_t capacity_;
    std::atomic<uint64_t> written_{0};
    std::atomic<uint64_t> read_{0};
    std::atomic<bool> finished_{false};
    std::atomic<float> gain_{1.0f};
};
