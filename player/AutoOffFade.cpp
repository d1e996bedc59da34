#include "player/AutoOffFade.h"

#include <algorithm>

#include "audio/Mixer.h"

AutoOffFade::AutoOffFade(mixer::Mixer& mixer, uint32_t framesPerSecond)
    : mixer_(mixer), framesPerSecond_(framesPerSecond) {}

// The output outlives the player's form: leave it at full level.
AutoOffFade::~AutoOffFade() {
    if (target_ != 1.0f)
        mixer_.setMasterGain(1.0f);
}

float AutoOffFade::gainAt(int remaining) {
    const float x = std::clamp(remaining, 0, FadeSeconds) / float(FadeSeconds);
    return x * x;
}

void AutoOffFade::update(bool armed, bool playing, int elapsed, int limit) {
    const int remaining = limit - elapsed;
    if (armed && playing && limit > 0 && remaining <= FadeSeconds) {
        // One second of straight ramp towards the level of the next tick.
        target_ = gainAt(remaining - 1);
        mixer_.setMasterGain(target_, framesPerSecond_);
    } else if (target_ != 1.0f) {
        target_ = 1.0f;
        mixer_.setMasterGain(1.0f);
    }
}
