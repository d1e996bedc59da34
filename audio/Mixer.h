#pragma once

// The software mixer: every voice and stream of the process summed into
// interleaved stereo float frames at 44100 Hz. Controls from any thread take
// the lock for a few field writes only; the render thread holds it while it
// mixes one block, and allocates nothing.

#include "StreamSource.h"
#include "Voice.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace mixer {

class Mixer {
public:
    Mixer();

    // Voice fields may be read and written only while holding this lock.
    std::unique_lock<std::mutex> lock() const { return std::unique_lock(mutex_); }

    void add(std::shared_ptr<Voice> voice);
    void remove(const std::shared_ptr<Voice>& voice);
    void attach(std::shared_ptr<StreamSource> stream);
    void detach(const std::shared_ptr<StreamSource>& stream);

    // Fills `out` with `frames` mixed frames; returns whether anything was
    // playing when the block began.
    bool render(float* out, size_t frames);
    bool active() const;
    // Whether a stream still has sound to play.
    bool streaming() const;

    // The level of the whole mix, for fades: moves in a straight line from
    // where it is to `gain` over `rampFrames` frames (at once for 0).
    void setMasterGain(float gain, uint32_t rampFrames = 0);

private:
    bool activeLocked() const;
    void applyMasterGainLocked(float* out, size_t frames);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Voice>> voices_;
    std::vector<std::shared_ptr<StreamSource>> streams_;
    float masterGain_ = 1.0f;
    float masterTarget_ = 1.0f;
    float masterStep_ = 0.0f;
    uint32_t masterRampLeft_ = 0;
};

}  // namespace mixer
