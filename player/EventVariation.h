#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <random>

// Every play of an event layer sounds different, as game audio varies its
// repeated sounds: one of the file's takes at random, never the same take
// twice in a row on a layer that has several, at a rate within +-6 % and a
// level within +-3 dB. Its own generator, seeded once and guarded, so the
// scheduler's draws and their re-seeding stay as they are; any thread.
class EventVariation {
public:
    static constexpr double MaxRateChange = 0.06;
    static constexpr double MaxLevelChangeDb = 3.0;
    static constexpr size_t Layers = 4;

    struct Draw {
        size_t take = 0;
        double rate = 1;
        double levelDb = 0;
    };

    EventVariation();
    // Seeded for a test that repeats its draws.
    explicit EventVariation(unsigned seed);

    // Off: every play is the whole file as it is.
    bool on() const { return on_.load(std::memory_order_relaxed); }
    void setOn(bool on) { on_.store(on, std::memory_order_relaxed); }

    // The next play of `layer` (0 .. Layers - 1), which holds `takes` takes.
    Draw next(size_t layer, size_t takes);

private:
    std::atomic<bool> on_{true};
    std::mutex mutex_;  // the generator and the last takes
    std::mt19937 generator_;
    std::array<size_t, Layers> lastTake_{};
};
