#include <cmath>
#include <vector>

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
    const std::size_t n = samplesFor(64.0);
    Stereo out(n);

    // The murmur under the bubbles: noise in the band of small moving water. It swells on two
    // unrelated time scales, so no swell comes back at the same point of a minute. Loud enough
    // that a burst of bubbles after a lull grows out of it (at most some 9 dB in 100 ms).
    Stereo murmur = stereoNoise(rng, n, 0.3);
    const LoopedDrift swell(rng, 13);
    const LoopedDrift ripple(rng, 41);
    shapeLooped(murmur, [&, n] {
        return [&, n, pink = PinkFilter(), hp = Biquad::highpass(280), lp = Biquad::lowpass(6000),
                body = Biquad::peak(900, 0.8, 4.0)](std::size_t i, double x) mutable {
            const double phase = static_cast<double>(i) / n;
            const double level = 1.0 + 0.22 * swell.at(phase) + 0.12 * ripple.at(phase);
            return level * body(lp(hp(pink(x))));
        };
    });
    normalise(murmur);
    mix(out, murmur, -6.0);

    Stereo bubbles(n);
    addBubbles(bubbles, rng, {-0.6, 450, 1100, 70, 1.0});
    addBubbles(bubbles, rng, {0.35, 700, 1900, 90, 0.8});
    addBubbles(bubbles, rng, {0.8, 300, 700, 25, 1.2});
    addBubbles(bubbles, rng, {0.0, 500, 2400, 60, 0.5});
    normalise(bubbles);
    mix(out, bubbles, 0.0);

    // Fine spray and trickle: faint high noise that follows the bursts, up to the top of hearing.
    Stereo spray = stereoNoise(rng, n, 0.1);
    const LoopedDrift sparkle(rng, 90);
    shapeLooped(spray, [&, n] {
        return [&, n, hp = Biquad::highpass(3500), lp = Biquad::lowpass(16000),
                soft = Biquad::highShelf(9000, -6.0)](std::size_t i, double x) mutable {
            const double level = std::max(0.1, 0.6 + 0.6 * sparkle.at(static_cast<double>(i) / n));
            return level * soft(lp(hp(x)));
        };
    });
    normalise(spray);
    mix(out, spray, -12.0);
    return out;
}

// Noise whose level churns a few times a second, each channel on its own: the turbulence of
// falling water, never a steady hiss.
Stereo churning(Rng& rng, std::size_t n, double correlation, double churnHz, double depth) {
    Stereo out = stereoNoise(rng, n, correlation);
    for (auto* channel : {&out.left, &out.right}) {
        Mono churn = whiteNoise(rng, n);
        processLooped(churn, [lp = Biquad::lowpass(churnHz), lp2 = Biquad::lowpass(churnHz)](
                                 std::size_t, double x) mutable { return lp2(lp(x)); });
        normalise(churn);
        for (std::size_t i = 0; i < n; ++i) {
            (*channel)[i] *= static_cast<float>(std::max(0.0, 1.0 + depth * churn[i]));
        }
    }
    return out;
}

Stereo waterfall(Rng& rng) {
    const std::size_t n = samplesFor(62.0);
    Stereo out(n);

    // The roar: broad pink noise from the deep thunder of the pool to the hiss of the spray,
    // churning, with slow swells as gusts carry the sound.
    Stereo roar = churning(rng, n, 0.35, 4.0, 0.25);
    const LoopedDrift roarSwell(rng, 17);
    shapeLooped(roar, [&, n] {
        return [&, n, pink = PinkFilter(), lp = Biquad::lowpass(9000, 0.6),
                warm = Biquad::lowShelf(200, 4.0),
                hp = Biquad::highpass(30)](std::size_t i, double x) mutable {
            const double level = 1.0 + 0.18 * roarSwell.at(static_cast<double>(i) / n);
            return level * hp(warm(lp(pink(x))));
        };
    });
    normalise(roar);
    mix(out, roar, 0.0);

    // The body: water breaking on rock, in the middle band, churning faster.
    Stereo body = churning(rng, n, 0.2, 9.0, 0.45);
    const LoopedDrift bodySwell(rng, 23);
    shapeLooped(body, [&, n] {
        return [&, n, pink = PinkFilter(), bp = Biquad::bandpass(1600, 0.5)](std::size_t i,
                                                                             double x) mutable {
            const double level = 1.0 + 0.3 * bodySwell.at(static_cast<double>(i) / n);
            return level * bp(pink(x));
        };
    });
    normalise(body);
    mix(out, body, -4.0);

    Stereo spray = churning(rng, n, 0.05, 14.0, 0.5);
    const LoopedDrift spraySwell(rng, 29);
    shapeLooped(spray, [&, n] {
        return [&, n, hp = Biquad::highpass(3500), lp = Biquad::lowpass(16000)](std::size_t i,
                                                                                double x) mutable {
            const double level = 1.0 + 0.35 * spraySwell.at(static_cast<double>(i) / n);
            return level * lp(hp(x));
        };
    });
    normalise(spray);
    mix(out, spray, -10.0);

    // Air caught in the plunge pool: a dense population of bubbles, low and large near the
    // fall, smaller and higher where the water spreads out.
    Stereo gurgle(n);
    addBubbles(gurgle, rng, {-0.5, 150, 600, 160, 1.0});
    addBubbles(gurgle, rng, {0.5, 180, 700, 160, 1.0});
    addBubbles(gurgle, rng, {0.0, 400, 1500, 220, 0.6});
    addBubbles(gurgle, rng, {-0.8, 700, 2500, 120, 0.4});
    normalise(gurgle);
    mix(out, gurgle, -10.0);
    // A roar: the weight of the falling water low down, the highs lost in the spray's distance.
    colour(out, {Biquad::lowShelf(300, 5.0), Biquad::highShelf(2500, -6.0)});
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

    // The thump of the mass of water hitting the pool: a low burst of noise, not a tone.
    Mono thump = whiteNoise(rng, samplesFor(0.8));
    {
        Svf low;
        for (std::size_t i = 0; i < thump.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            if (i % 16 == 0) {
                low.tune(90.0 + 260.0 * std::exp(-t / 0.06), 0.9);
            }
            thump[i] = static_cast<float>(std::min(1.0, t / 0.005) * std::exp(-t / 0.11) *
                                          low(thump[i]).low);
        }
    }
    normalise(thump);
    mix(out, thump, -4.0, start);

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
    // Heard through the roar of the fall: the splash grows out of it rather than cracking.
    easeIn(out, 90.0);
    return out;
}

// When each wave of a loop breaks: one after another at uneven spacing, now and then a shorter
// or a longer wait, 9 to 12 waves in all; the times fill the loop so the rhythm runs on across
// the join.
std::vector<double> waveTimes(Rng& rng, double seconds) {
    std::vector<double> gaps;
    double total = 0.0;
    while (total < seconds - 3.0 || gaps.size() < 9) {
        gaps.push_back(rng.chance(0.2) ? rng.uniform(7.5, 9.5) : rng.uniform(4.2, 7.0));
        total += gaps.back();
    }
    std::vector<double> times;
    double t = rng.uniform(0.0, 2.0);
    for (const double g : gaps) {
        times.push_back(t);
        t += g * seconds / total;
    }
    return times;
}

Stereo beachWaves(Rng& rng) {
    const std::size_t n = samplesFor(64.0);
    Stereo out(n);

    // The far surf that never stops.
    Stereo surf = stereoNoise(rng, n, 0.35);
    const LoopedDrift surfSwell(rng, 11);
    shapeLooped(surf, [&, n] {
        return [&, n, pink = PinkFilter(), lp = Biquad::lowpass(650, 0.6)](std::size_t i,
                                                                           double x) mutable {
            const double level = 1.0 + 0.25 * surfSwell.at(static_cast<double>(i) / n);
            return level * lp(pink(x));
        };
    });
    normalise(surf);
    mix(out, surf, 0.0);

    // The hiss of foam all along the shore, there even between the waves.
    Stereo foam = stereoNoise(rng, n, 0.1);
    const LoopedDrift foamSwell(rng, 19);
    shapeLooped(foam, [&, n] {
        return [&, n, hp = Biquad::highpass(1800), lp = Biquad::lowpass(15000)](std::size_t i,
                                                                                double x) mutable {
            const double level = 1.0 + 0.3 * foamSwell.at(static_cast<double>(i) / n);
            return level * lp(hp(x));
        };
    });
    normalise(foam);
    mix(out, foam, -11.0);

    // Each wave: the swell, the break, the rush up the sand and the hiss of the backwash, with
    // its own height, pace and length of draw-back.
    Stereo waves(n);
    for (const double start : waveTimes(rng, static_cast<double>(n) / kRate)) {
        const double strength = rng.uniform(0.6, 1.0);
        const double drift = rng.uniform(-0.5, 0.5);
        const double pace = rng.uniform(0.8, 1.25);  // the whole wave slower or quicker
        const double wash = rng.uniform(0.6, 1.4);   // how long the backwash draws
        const double length = 9.8 * pace + 2.0 * (wash - 1.0);
        const auto at = [&](double t) { return t * pace; };
        const auto back = [&](double t) { return at(3.6) + (t - 3.6) * pace * wash; };
        // How it breaks: a crest that tumbles at once or spills slowly, and now and then a second,
        // smaller crest close behind the first.
        const double crest = rng.uniform(0.35, 0.9);  // seconds from the swell's top to the break
        const double second = rng.chance(0.35) ? rng.uniform(0.45, 0.8) : 0.0;
        const double lag = rng.uniform(0.6, 1.3);
        const Contour cutoff{{0.0, 250},
                             {at(2.0), 800},
                             {at(2.0 + crest), 5200 * std::sqrt(strength)},
                             {at(2.6 + crest), 2600},
                             {at(2.6 + crest + lag), 2600 + 2600 * second},
                             {back(5.5), 3200},
                             {back(7.5), rng.uniform(3500, 5500)},
                             {back(9.8), 2500}};
        const Contour level{{0.0, 0.0},
                            {at(2.0), 0.3},
                            {at(1.95 + crest), 1.0},
                            {at(2.6 + crest), 0.7},
                            {at(2.6 + crest + lag), std::max(0.6, second)},
                            {back(5.0), 0.42},
                            {back(7.0), 0.16},
                            {back(9.8), 0.0}};
        const Contour hissLevel{
            {at(3.5), 0.0}, {back(5.0), 0.4 * wash}, {back(6.5), 0.25}, {back(9.0), 0.0}};
        // The backwash seethes unevenly, through its own band: sand, shingle or foam.
        const double hissLow = rng.uniform(2200, 3800);
        const double hissHigh = rng.uniform(10000, 15000);
        Mono seethe = whiteNoise(rng, samplesFor(length));
        {
            auto lp = Biquad::lowpass(rng.uniform(2.0, 5.0)), lp2 = Biquad::lowpass(5.0);
            for (auto& v : seethe) {
                v = static_cast<float>(lp2(lp(v)));
            }
            normalise(seethe);
        }
        Stereo wave = stereoNoise(rng, samplesFor(length), 0.5);
        for (auto* channel : {&wave.left, &wave.right}) {
            // The body of the wave is pink: deep water moving, not a hiss.
            PinkFilter pink;
            Svf body;
            auto hissHp = Biquad::highpass(hissLow);
            auto hissLp = Biquad::lowpass(hissHigh);
            for (std::size_t i = 0; i < channel->size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                if (i % 16 == 0) {
                    body.tune(cutoff.at(t), 0.7);
                }
                const double x = (*channel)[i];
                const double hiss = hissLp(hissHp(x));
                const double grain = std::clamp(1.0 + 0.6 * seethe[i], 0.15, 2.0);
                (*channel)[i] = static_cast<float>(3.0 * level.at(t) * body(pink(x)).low +
                                                   0.9 * hissLevel.at(t) * grain * hiss);
            }
        }
        // Fizz of the foam and the rolling pebbles as the water draws back.
        Mono fizz = silence(length);
        const double fizzFrom = at(3.8);
        const double fizzTo = std::min(length - 0.5, back(8.8));
        for (double t = fizzFrom; t < fizzTo; t += rng.exponential(1.0 / 500.0)) {
            const double onset = std::min(1.0, (t - fizzFrom) / 1.5);
            const double density = onset * onset * std::exp(-(t - fizzFrom) / (1.6 * wash));
            addTick(fizz, samplesFor(t), rng.uniform(hissLow, 2.5 * hissLow),
                    rng.uniform(0.0004, 0.0015), density * std::pow(rng.uniform(), 2.0));
        }
        const double fizzGain = 0.9 * rms(wave.left) / std::max(1e-9, rms(fizz));
        const std::size_t begin = samplesFor(start);
        for (std::size_t i = 0; i < wave.frames(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double pan = std::clamp(drift + 0.35 * (t - 3.0) / 6.0, -0.9, 0.9);
            const double l = 1.2 * panLeft(pan), r = 1.2 * panRight(pan);
            waves.left[(begin + i) % n] +=
                static_cast<float>(strength * l * (wave.left[i] + 0.3 * fizzGain * fizz[i]));
            waves.right[(begin + i) % n] +=
                static_cast<float>(strength * r * (wave.right[i] + 0.3 * fizzGain * fizz[i]));
        }
    }
    normalise(waves);
    mix(out, waves, 0.0);
    // Heard from the dunes: the deep surf and the bright backwash, the middle between them thin.
    colour(out, {Biquad::peak(1500, 0.8, -7.0), Biquad::highShelf(5000, 3.0)});
    return out;
}

}  // namespace datagen
