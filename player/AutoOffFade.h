#pragma once

// A gentle end for the auto-off timer: during the last 30 seconds before it
// stops playback, the program's whole output (scene and music) fades to
// silence, so a sleeping listener is not woken by the stop. The timer itself,
// its counts and the moment of the stop are untouched, and so is the system
// volume. Any change that leaves the fade window (a stop, a start, another
// duration, the timer switched off) brings the level back at once.

#include <cstdint>

namespace mixer {
class Mixer;
}

class AutoOffFade {
public:
    static constexpr int FadeSeconds = 30;

    explicit AutoOffFade(mixer::Mixer& mixer, uint32_t framesPerSecond = 44100);
    ~AutoOffFade();

    // After every countdown tick and every change of the countdown's state.
    void update(bool armed, bool playing, int elapsed, int limit);

    // The level with `remaining` seconds to go: 1 at the start of the window,
    // 0 at the stop, falling as a square so the loudness drops evenly.
    static float gainAt(int remaining);

private:
    mixer::Mixer& mixer_;
    uint32_t framesPerSecond_;
    float target_ = 1.0f;
};
