#include <cmath>

#include "Sounds.h"
#include "Voices.h"

namespace datagen {

namespace {

// Bubbles from one spot of moving water: a Poisson stream whose rate swells and ebbs, so the
// water gurgles in bursts rather than ticking evenly.
struct BubbleSpot {
    double pan;
    double lowFreq, highFreq;
    double meanRate;  // per second
    double level;
};

void addBubbles(Stereo& out, Rng& rng, const BubbleSpot& spot) {
    const double seconds = static_cast<double>(out.frames()) / kRate;
    const LoopedDrift burst(rng, static_cast<int>(seconds * 1.5));
    const double maxRate = spot.meanRate * 2.5;
    for (double t = rng.exponential(1.0 / maxRate); t < seconds;
         t += rng.exponential(1.0 / maxRate)) {
        const double rate = spot.meanRate * std::max(0.0, 1.0 + 1.4 * burst.at(t / seconds));
        if (!rng.chance(rate / maxRate)) {
            continue;
        }
        const double freq = std::exp(rng.uniform(std::log(spot.lowFreq), std::log(spot.highFreq)));
        const double decay = rng.uniform(0.006, 0.022) * std::sqrt(700.0 / freq);
        const double amp = spot.level * (0.08 + std::pow(rng.uniform(), 3.0));
        const double pan = std::clamp(spot.pan + rng.uniform(-0.25, 0.25), -1.0, 1.0);
        const std::size_t at = samplesFor(t);
        const double rise = rng.uniform(0.08, 0.3);
        addBubble(out.left, at, freq, decay, rise, amp * panLeft(pan));
        addBubble(out.right, at, freq, decay, rise, amp * panRight(pan));
    }
}

}  // namespace

Stereo tranquilStream(Rng& rng) {
    const std::size_t n = samplesFor(20.0);
    Stereo out(n);

    // The murmur under the bubbles: noise in the band of small moving water, gently swelling.
    Stereo murmur = stereoNoise(rng, n, 0.3);
    const LoopedDrift swell(rng, 9);
    shapeLooped(murmur, [&, n] {
        return [&, n, pink = PinkFilter(), hp = Biquad::highpass(280), lp = Biquad::lowpass(4500),
                body = Biquad::peak(900, 0.8, 4.0)](std::size_t i, double x) mutable {
            const double level = 1.0 + 0.3 * swell.at(static_cast<double>(i) / n);
            return level * body(lp(hp(pink(x))));
        };
    });
    normalise(murmur);
    mix(out, murmur, -7.0);

    Stereo bubbles(n);
    addBubbles(bubbles, rng, {-0.6, 450, 1100, 70, 1.0});
    addBubbles(bubbles, rng, {0.35, 700, 1900, 90, 0.8});
    addBubbles(bubbles, rng, {0.8, 300, 700, 25, 1.2});
    addBubbles(bubbles, rng, {0.0, 500, 2400, 60, 0.5});
    normalise(bubbles);
    mix(out, bubbles, 0.0);

    // Fine spray and trickle: faint high noise that follows the bursts.
    Stereo spray = stereoNoise(rng, n, 0.1);
    const LoopedDrift sparkle(rng, 30);
    shapeLooped(spray, [&, n] {
        return [&, n, hp = Biquad::highpass(3500), lp = Biquad::lowpass(9000)](std::size_t i,
                                                                               double x) mutable {
            const double level = std::max(0.1, 0.6 + 0.6 * sparkle.at(static_cast<double>(i) / n));
            return level * lp(hp(x));
        };
    });
    normalise(spray);
    mix(out, spray, -12.0);
    return out;
}

Stereo waterfall(Rng& rng) {
    const std::size_t n = samplesFor(20.0);
    Stereo out(n);

    Stereo roar = stereoNoise(rng, n, 0.45);
    const LoopedDrift roarSwell(rng, 7);
    shapeLooped(roar, [&, n] {
        return [&, n, pink = PinkFilter(), lp = Biquad::lowpass(1100, 0.6),
                warm = Biquad::lowShelf(150, 6.0),
                hp = Biquad::highpass(25)](std::size_t i, double x) mutable {
            const double level = 1.0 + 0.28 * roarSwell.at(static_cast<double>(i) / n);
            return level * hp(warm(lp(pink(x))));
        };
    });
    normalise(roar);
    mix(out, roar, 0.0);

    Stereo body = stereoNoise(rng, n, 0.2);
    const LoopedDrift bodySwell(rng, 11);
    shapeLooped(body, [&, n] {
        return [&, n, pink = PinkFilter(), bp = Biquad::bandpass(1700, 0.6)](std::size_t i,
                                                                             double x) mutable {
            const double level = 1.0 + 0.35 * bodySwell.at(static_cast<double>(i) / n);
            return level * bp(pink(x));
        };
    });
    normalise(body);
    mix(out, body, -6.0);

    Stereo spray = stereoNoise(rng, n, 0.05);
    const LoopedDrift spraySwell(rng, 13);
    shapeLooped(spray, [&, n] {
        return [&, n, hp = Biquad::highpass(3500), lp = Biquad::lowpass(11000)](std::size_t i,
                                                                                double x) mutable {
            const double level = 1.0 + 0.4 * spraySwell.at(static_cast<double>(i) / n);
            return level * lp(hp(x));
        };
    });
    normalise(spray);
    mix(out, spray, -14.0);

    Stereo gurgle(n);
    addBubbles(gurgle, rng, {-0.5, 150, 600, 120, 1.0});
    addBubbles(gurgle, rng, {0.5, 180, 700, 120, 1.0});
    normalise(gurgle);
    mix(out, gurgle, -13.0);
    return out;
}

Mono heavySplash(Rng& rng) {
    const double seconds = 2.6;
    Mono out = silence(seconds);
    const std::size_t start = samplesFor(0.02);

    // The impact: a burst of noise whose brightness falls away fast.
    Mono impact = whiteNoise(rng, samplesFor(1.2));
    {
        Svf filter;
        const Contour cutoff{{0.0, 9000}, {0.08, 5000}, {0.6, 900}};
        for (std::size_t i = 0; i < impact.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            filter.tune(cutoff.at(t), 0.8);
            const double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.16);
            impact[i] = static_cast<float>(env * filter(impact[i]).low);
        }
    }
    normalise(impact);
    mix(out, impact, 0.0, start);

    // The thump of the mass of water hitting the pool.
    Mono thump = silence(0.8);
    {
        double phase = 0.0;
        for (std::size_t i = 0; i < thump.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            phase += 2.0 * kPi * (48.0 + 25.0 * std::exp(-t / 0.05)) / kRate;
            thump[i] = static_cast<float>(std::min(1.0, t / 0.006) * std::exp(-t / 0.12) *
                                          std::sin(phase));
        }
    }
    normalise(thump);
    mix(out, thump, -2.0, start);

    // The wash and the falling drops and bubbles that follow.
    Mono wash = whiteNoise(rng, samplesFor(2.0));
    {
        auto bp = Biquad::bandpass(1200, 0.7);
        for (std::size_t i = 0; i < wash.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            wash[i] =
                static_cast<float>(std::min(1.0, t / 0.03) * std::exp(-t / 0.7) * bp(wash[i]));
        }
    }
    normalise(wash);
    mix(out, wash, -4.0, start);

    Mono drops = silence(seconds);
    for (int k = 0; k < 160; ++k) {
        const double t = 0.1 + rng.exponential(0.45);
        if (t > seconds - 0.3) {
            continue;
        }
        const double fade = std::exp(-t / 0.7);
        if (rng.chance(0.5)) {
            addTick(drops, samplesFor(t), rng.uniform(1800, 6000), rng.uniform(0.002, 0.006),
                    fade * rng.uniform(0.2, 1.0));
        } else {
            addBubble(drops, samplesFor(t), rng.uniform(500, 1600), rng.uniform(0.008, 0.02),
                      rng.uniform(0.1, 0.3), fade * rng.uniform(0.2, 1.0));
        }
    }
    normalise(drops);
    mix(out, drops, -6.0, start);
    saturate(out, 2.0);
    return out;
}

Stereo beachWaves(Rng& rng) {
    const std::size_t n = samplesFor(30.0);
    Stereo out(n);

    // The far surf that never stops.
    Stereo surf = stereoNoise(rng, n, 0.35);
    const LoopedDrift surfSwell(rng, 6);
    shapeLooped(surf, [&, n] {
        return [&, n, pink = PinkFilter(), lp = Biquad::lowpass(650, 0.6)](std::size_t i,
                                                                           double x) mutable {
            const double level = 1.0 + 0.25 * surfSwell.at(static_cast<double>(i) / n);
            return level * lp(pink(x));
        };
    });
    normalise(surf);
    mix(out, surf, -6.0);

    // The hiss of foam all along the shore, there even between the waves.
    Stereo foam = stereoNoise(rng, n, 0.1);
    const LoopedDrift foamSwell(rng, 9);
    shapeLooped(foam, [&, n] {
        return [&, n, hp = Biquad::highpass(1800), lp = Biquad::lowpass(9000)](std::size_t i,
                                                                               double x) mutable {
            const double level = 1.0 + 0.3 * foamSwell.at(static_cast<double>(i) / n);
            return level * lp(hp(x));
        };
    });
    normalise(foam);
    mix(out, foam, -17.0);

    // Three waves, 9.6 s, 9.9 s and 10.5 s apart: the swell, the break, the rush up the sand
    // and the hiss of the backwash.
    Stereo waves(n);
    const double starts[] = {0.0, 9.6, 19.5};
    for (const double start : starts) {
        const double strength = rng.uniform(0.75, 1.0);
        const double drift = rng.uniform(-0.4, 0.4);
        const double length = 9.8;
        const Contour cutoff{{0.0, 250},  {2.0, 800},  {2.6, 5200}, {3.6, 2600},
                             {5.5, 3200}, {7.5, 4500}, {9.8, 2500}};
        const Contour level{{0.0, 0.0},  {2.0, 0.3},  {2.55, 1.0}, {3.2, 0.75},
                            {5.0, 0.42}, {7.0, 0.16}, {9.8, 0.0}};
        const Contour hissLevel{{3.5, 0.0}, {5.0, 0.4}, {6.5, 0.25}, {9.0, 0.0}};
        Stereo wave = stereoNoise(rng, samplesFor(length), 0.5);
        for (auto* channel : {&wave.left, &wave.right}) {
            // The body of the wave is pink: deep water moving, not a hiss.
            PinkFilter pink;
            Svf body;
            auto hissHp = Biquad::highpass(3000);
            auto hissLp = Biquad::lowpass(10000);
            for (std::size_t i = 0; i < channel->size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                if (i % 16 == 0) {
                    body.tune(cutoff.at(t), 0.7);
                }
                const double x = (*channel)[i];
                const double hiss = hissLp(hissHp(x));
                (*channel)[i] = static_cast<float>(3.0 * level.at(t) * body(pink(x)).low +
                                                   0.9 * hissLevel.at(t) * hiss);
            }
        }
        // Fizz of the foam and the rolling pebbles as the water draws back.
        Mono fizz = silence(length);
        for (double t = 3.8; t < 8.8; t += rng.exponential(1.0 / 500.0)) {
            const double onset = std::min(1.0, (t - 3.8) / 1.5);
            const double density = onset * onset * std::exp(-(t - 3.8) / 1.6);
            addTick(fizz, samplesFor(t), rng.uniform(2500, 8000), rng.uniform(0.0004, 0.0015),
                    density * std::pow(rng.uniform(), 2.0));
        }
        const double fizzGain = 0.9 * rms(wave.left) / std::max(1e-9, rms(fizz));
        const std::size_t at = samplesFor(start);
        for (std::size_t i = 0; i < wave.frames(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double pan = std::clamp(drift + 0.35 * (t - 3.0) / 6.0, -0.9, 0.9);
            const double l = 1.2 * panLeft(pan), r = 1.2 * panRight(pan);
            waves.left[(at + i) % n] +=
                static_cast<float>(strength * l * (wave.left[i] + 0.3 * fizzGain * fizz[i]));
            waves.right[(at + i) % n] +=
                static_cast<float>(strength * r * (wave.right[i] + 0.3 * fizzGain * fizz[i]));
        }
    }
    normalise(waves);
    mix(out, waves, 0.0);
    return out;
}

}  // namespace datagen
