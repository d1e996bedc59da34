#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Sounds.h"
#include "Voices.h"

namespace datagen {

namespace {

struct RainRecipe {
    double seconds;
    double hissLow, hissHigh;  // band of the rain's hiss
    double dropsPerSecond;     // small drops on leaves, ground and roofs
    double plinksPerSecond;    // drops into puddles
    double leafPerSecond;      // drops striking the leaves near the listener
    double dropsDb, plinksDb, leafDb, rumbleDb, windDb;
};

// How hard it rains through the loop: 0.7 .. 1.3 times the mean, drifting over tens of seconds.
double intensity(const LoopedDrift& heaviness, double t, double seconds) {
    return 1.0 + 0.3 * std::clamp(heaviness.at(t / seconds), -1.0, 1.0);
}

// A drop's tick: where it falls, how hard, its pitch and how fast it dies away.
struct Drop {
    double pan, amp, freq, decay;
};

// Drops at random times, more of them as the rain grows heavier, each drawn by `draw`.
template <class Draw>
Stereo scatterDrops(Rng& rng, std::size_t n, double perSecond, const LoopedDrift& heaviness,
                    Draw&& draw) {
    Stereo out(n);
    const double seconds = static_cast<double>(n) / kRate;
    const double most = 1.4 * perSecond;
    for (double t = 0.0; t < seconds; t += rng.exponential(1.0 / most)) {
        if (!rng.chance(perSecond * intensity(heaviness, t, seconds) / most)) {
            continue;
        }
        const Drop d = draw();
        addTick(out.left, samplesFor(t), d.freq, d.decay, d.amp * panLeft(d.pan));
        addTick(out.right, samplesFor(t), d.freq, d.decay, d.amp * panRight(d.pan));
    }
    return out;
}

// Small drops scattered over the whole stereo field.
Stereo drops(Rng& rng, std::size_t n, const RainRecipe& recipe, const LoopedDrift& heaviness) {
    return scatterDrops(rng, n, recipe.dropsPerSecond, heaviness, [&] {
        return Drop{rng.bipolar(), std::pow(rng.uniform(), 2.5),
                    std::exp(rng.uniform(std::log(1500.0), std::log(14000.0))),
                    rng.uniform(0.0003, 0.0014)};
    });
}

// Drops striking leaves close by: each a tick of its own pitch and strength, most faint, some
// sharp, standing out of the hiss as the single drops of real rain do.
Stereo leafDrops(Rng& rng, std::size_t n, const RainRecipe& recipe, const LoopedDrift& heaviness) {
    return scatterDrops(rng, n, recipe.leafPerSecond, heaviness, [&] {
        return Drop{rng.uniform(-0.9, 0.9), std::pow(10.0, -rng.uniform(0.0, 1.3)),
                    std::exp(rng.uniform(std::log(2000.0), std::log(7000.0))),
                    rng.uniform(0.0006, 0.0025)};
    });
}

Stereo plinks(Rng& rng, std::size_t n, double perSecond) {
    Stereo out(n);
    const double seconds = static_cast<double>(n) / kRate;
    for (double t = 0.0; t < seconds; t += rng.exponential(1.0 / perSecond)) {
        const double pan = rng.uniform(-0.9, 0.9);
        const double amp = 0.2 + std::pow(rng.uniform(), 2.0);
        const double freq = std::exp(rng.uniform(std::log(900.0), std::log(3200.0)));
        const double decay = rng.uniform(0.006, 0.016);
        const double rise = rng.uniform(0.1, 0.4);
        addBubble(out.left, samplesFor(t), freq, decay, rise, amp * panLeft(pan));
        addBubble(out.right, samplesFor(t), freq, decay, rise, amp * panRight(pan));
    }
    return out;
}

Stereo rain(Rng& rng, const RainRecipe& recipe) {
    const std::size_t n = samplesFor(recipe.seconds);
    Stereo out(n);

    // The hiss follows the rain's heaviness, with a quicker flutter of its own.
    Stereo hiss = stereoNoise(rng, n, 0.15);
    const LoopedDrift heaviness(rng, static_cast<int>(recipe.seconds / 16.0));
    const LoopedDrift hissDrift(rng, static_cast<int>(recipe.seconds / 5.0));
    shapeLooped(hiss, [&, n] {
        return [&, n, pink = PinkFilter(), hp = Biquad::highpass(recipe.hissLow),
                lp = Biquad::lowpass(recipe.hissHigh)](std::size_t i, double x) mutable {
            const double phase = static_cast<double>(i) / n;
            const double level =
                std::sqrt(intensity(heaviness, phase * recipe.seconds, recipe.seconds)) +
                0.08 * hissDrift.at(phase);
            return level * lp(hp(pink(x)));
        };
    });
    normalise(hiss);
    mix(out, hiss, 0.0);

    Stereo small = drops(rng, n, recipe, heaviness);
    normalise(small);
    mix(out, small, recipe.dropsDb);

    Stereo leaves = leafDrops(rng, n, recipe, heaviness);
    normalise(leaves);
    mix(out, leaves, recipe.leafDb);

    Stereo puddles = plinks(rng, n, recipe.plinksPerSecond);
    normalise(puddles);
    mix(out, puddles, recipe.plinksDb);

    // Rain on distant roofs and ground: a low, even rumble.
    Stereo rumble = stereoNoise(rng, n, 0.3);
    shapeLooped(rumble, [] {
        return [pink = PinkFilter(), lp = Biquad::lowpass(280), hp = Biquad::highpass(30)](
                   std::size_t, double x) mutable { return hp(lp(pink(x))); };
    });
    normalise(rumble);
    mix(out, rumble, recipe.rumbleDb);

    // Wind through the downpour, rising and falling.
    Stereo wind = stereoNoise(rng, n, 0.5);
    const LoopedDrift gusts(rng, static_cast<int>(recipe.seconds / 6.0));
    shapeLooped(wind, [&, n] {
        Svf band;
        return [&, n, band, pink = PinkFilter()](std::size_t i, double x) mutable {
            const double g = 0.5 + 0.5 * gusts.at(static_cast<double>(i) / n);
            if (i % 32 == 0) {
                band.tune(300.0 + 500.0 * g, 1.5);
            }
            return (0.3 + std::max(0.0, g)) * band(pink(x)).band;
        };
    });
    normalise(wind);
    mix(out, wind, recipe.windDb);
    return out;
}

// Water falling from a gutter, a branch or a sill into a puddle: each drop its own pitch,
// ring and loudness, at uneven spacing that hurries and slows as the flow does.
struct DripSource {
    double pan;
    double meanGap;  // seconds between drops
    double lowFreq, highFreq;
    double level;
};

void addDrips(Stereo& out, Rng& rng, const DripSource& source) {
    const double seconds = static_cast<double>(out.frames()) / kRate;
    const LoopedDrift flow(rng, std::max(3, static_cast<int>(seconds / 9.0)));
    for (double t = rng.uniform(0.0, source.meanGap); t < seconds;) {
        const double freq =
            std::exp(rng.uniform(std::log(source.lowFreq), std::log(source.highFreq)));
        const double amp = source.level * rng.uniform(0.35, 1.0);
        const double decay = rng.uniform(0.008, 0.03);
        const double rise = rng.uniform(0.1, 0.45);
        const double pan = std::clamp(source.pan + rng.uniform(-0.1, 0.1), -1.0, 1.0);
        addBubble(out.left, samplesFor(t), freq, decay, rise, amp * panLeft(pan));
        addBubble(out.right, samplesFor(t), freq, decay, rise, amp * panRight(pan));
        // A flow that speeds up and slows down, and never a steady tick.
        const double pace = std::exp(0.6 * flow.at(t / seconds));
        t += source.meanGap * pace * std::exp(0.45 * rng.gauss());
    }
}

}  // namespace

Stereo winterRain(Rng& rng) {
    Stereo out = rain(rng, {64.0, 400, 15000, 1600, 7, 45, -5.0, -13.0, -3.0, -11.0, -30.0});
    Stereo drips(out.frames());
    addDrips(drips, rng, {0.55, 1.6, 700, 1500, 1.0});
    addDrips(drips, rng, {-0.4, 3.1, 1200, 2600, 0.6});
    addDrips(drips, rng, {0.15, 4.5, 500, 900, 0.5});
    normalise(drips);
    mix(out, drips, -20.0);
    return out;
}

Stereo stormRain(Rng& rng) {
    Stereo out = rain(rng, {62.0, 200, 16000, 4500, 22, 70, -3.0, -9.0, 0.0, -3.0, -6.0});
    // A downpour: the deep drumming of rain on everything around, over the hiss of the drops.
    colour(out, {Biquad::peak(140, 0.9, 6.0), Biquad::peak(600, 1.0, -4.0),
                 Biquad::highShelf(3000, 2.0)});
    return out;
}

Mono windGust(Rng& rng) {
    // A short gust through the trees, each its own length and shape.
    const double seconds = rng.uniform(2.6, 3.6);
    Mono out = whiteNoise(rng, samplesFor(seconds));
    const double top = seconds * rng.uniform(0.35, 0.5);
    const Contour strength{
        {0.0, 0.0}, {top * 0.75, 0.85}, {top, 1.0}, {top + 0.5, 0.8}, {seconds - 0.1, 0.0}};
    // The gust is never smooth: its strength wavers a few times a second.
    std::vector<std::pair<double, double>> knots;
    for (double t = 0.0; t < seconds + 0.3; t += rng.uniform(0.12, 0.35)) {
        knots.emplace_back(t, rng.uniform(0.65, 1.3));
    }
    const Contour waver(std::move(knots));
    Svf body, whistle;
    PinkFilter pink;
    Biquad lp = Biquad::lowpass(2500);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double s = strength.at(t) * waver.at(t);
        if (i % 16 == 0) {
            body.tune(260.0 + 900.0 * s, 0.8);
            whistle.tune(600.0 + 700.0 * s * waver.at(t * 1.7), 7.0);
        }
        const double x = pink(out[i]);
        const double y = body(x).band + 0.12 * whistle(x).band + 0.3 * lp(x) * s;
        out[i] = static_cast<float>(std::max(0.0, s) * y);
    }
    saturate(out, 2.0);
    return out;
}

}  // namespace datagen
