#include <cmath>
#include <numeric>
#include <vector>

#include "Sounds.h"
#include "Voices.h"

namespace datagen {

namespace {

// One heart sound: a low damped tone whose pitch falls as the valves and walls settle, with a
// dull noise thud under it. Its overtones carry the body (150-400 Hz) that small speakers give.
Mono heartSound(Rng& rng, double startHz, double endHz, double decay, double thud) {
    Mono out = silence(decay * 8.0);
    double phase = 0.0;
    Biquad dull = Biquad::lowpass(450, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = endHz + (startHz - endHz) * std::exp(-t / decay);
        phase += 2.0 * kPi * f / kRate;
        const double onset = 0.5 - 0.5 * std::cos(kPi * std::min(1.0, t / 0.012));
        const double env = onset * std::exp(-t / decay);
        const double tone = 0.5 * std::sin(phase) + std::sin(2.0 * phase + 0.6) +
                            0.8 * std::sin(3.0 * phase + 1.1) + 0.45 * std::sin(4.0 * phase + 0.3);
        out[i] = static_cast<float>(env * (tone + thud * dull(rng.gauss())));
    }
    return out;
}

}  // namespace

Stereo heartbeat(Rng& rng) {
    // A resting heart at 66 a minute: a loop of 72 whole beats.
    const int beats = 72;
    const double period = 60.0 / 66.0;
    const std::size_t n = samplesFor(beats * period);
    Stereo out(n);

    // A little beat-to-beat variation, as a resting heart has, drifting with the breath; the
    // beats still fill the loop.
    std::vector<double> intervals(beats);
    const LoopedDrift breath(rng, 13);
    for (int k = 0; k < beats; ++k) {
        intervals[static_cast<std::size_t>(k)] =
            1.0 + 0.03 * breath.at(static_cast<double>(k) / beats) + 0.012 * rng.gauss();
    }
    const double total = std::accumulate(intervals.begin(), intervals.end(), 0.0);
    Mono dry(n);
    double t = 0.0;
    for (const double d : intervals) {
        const double interval = d * beats * period / total;
        const double strength = rng.uniform(0.92, 1.0);
        // The heart's squeeze takes about the same time at any pace; the rest between beats is
        // what stretches and shrinks.
        const double systole = 0.27 * rng.uniform(0.99, 1.01);
        const Mono lub = heartSound(rng, 88, 52, 0.05, 0.9);
        const Mono dub = heartSound(rng, 110, 68, 0.032, 0.6);
        addLooped(dry, samplesFor(t + 0.3), lub, strength);
        addLooped(dry, samplesFor(t + 0.3 + systole), dub, 0.7 * strength);
        // The valves' snap: a short, higher knock at the start of each sound, which is what
        // carries the beat on small speakers.
        // One heart's valves sound alike from beat to beat.
        Mono snap = silence(0.05);
        addTick(snap, 0, 205.0 * rng.uniform(0.98, 1.02), 0.009, 1.0);
        addTick(snap, 0, 430.0 * rng.uniform(0.98, 1.02), 0.005, 0.6);
        addLooped(dry, samplesFor(t + 0.302), snap, 1.3 * strength);
        addLooped(dry, samplesFor(t + 0.302 + systole), snap, 1.1 * strength);
        t += interval;
    }
    // Heard through the chest, not felt: the sub-bass under the body is thinned out.
    processLooped(dry, [lp = Biquad::lowpass(1400, 0.7), hp = Biquad::highpass(110, 0.8),
                        hp2 = Biquad::highpass(70)](std::size_t, double x) mutable {
        return hp2(hp(lp(x)));
    });
    // Heard close, in a small quiet room: the beat in the middle, its reflections around it.
    Stereo beatsTrack(n);
    addLooped(beatsTrack, 0, dry, 1.0, 0.0);
    const Stereo room = roomOf(dry, rng, 0.5, 0.5);
    mix(beatsTrack, room, 0.0);
    normalise(beatsTrack);
    mix(out, beatsTrack, 0.0);

    // The soft hush of the body around the beat.
    Stereo hush = stereoNoise(rng, n, 0.6);
    shapeLooped(hush, [] {
        return [pink = PinkFilter(), lp = Biquad::lowpass(500, 0.6), hp = Biquad::highpass(90)](
                   std::size_t, double x) mutable { return hp(lp(pink(x))); };
    });
    normalise(hush);
    mix(out, hush, -9.0);
    return out;
}

}  // namespace datagen
