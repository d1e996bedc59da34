#include <algorithm>
#include <cmath>

#include "Sounds.h"
#include "Voices.h"

namespace datagen {

namespace {

// A sine at close to `hz` that completes a whole number of cycles over a loop of n samples.
double loopedSine(std::size_t i, std::size_t n, double hz) {
    const double cycles = std::round(hz * static_cast<double>(n) / kRate);
    return std::sin(2.0 * kPi * cycles * static_cast<double>(i) / static_cast<double>(n));
}

// A field cricket: chirps of a few pulses of an almost pure tone that sags a little in pitch
// within each pulse, repeated at a steady but not exact rhythm, with an occasional pause.
struct Cricket {
    double freq;
    double period;  // seconds between chirps
    int pulses;
    double pan;
    double level;
};

void addCricket(Stereo& out, Rng& rng, const Cricket& cricket) {
    const double pulseSeconds = 0.016;
    Mono chirp = silence(cricket.pulses * 0.027 + 0.02);
    for (int k = 0; k < cricket.pulses; ++k) {
        const std::size_t at = samplesFor(k * 0.027);
        const std::size_t len = samplesFor(pulseSeconds);
        double phase = 0.0;
        for (std::size_t i = 0; i < len; ++i) {
            const double x = static_cast<double>(i) / len;
            phase += 2.0 * kPi * cricket.freq * (1.0 - 0.035 * x) / kRate;
            const double env = std::pow(std::sin(kPi * x), 1.5) * (k == 0 ? 0.8 : 1.0);
            chirp[at + i] +=
                static_cast<float>(env * (std::sin(phase) + 0.05 * std::sin(2 * phase)));
        }
    }
    const double seconds = static_cast<double>(out.frames()) / kRate;
    // Chirps are placed round the loop, so the rhythm carries on across the join.
    const int chirps = static_cast<int>(std::floor(seconds / cricket.period));
    const double step = seconds / chirps;
    const double offset = rng.uniform(0.0, step);
    for (int c = 0; c < chirps; ++c) {
        if (rng.chance(0.06)) {
            continue;
        }
        const double t = offset + c * step + rng.gauss() * 0.012 * step;
        const double amp = cricket.level * rng.uniform(0.85, 1.0);
        addLooped(out, samplesFor(std::max(0.0, t)), chirp, amp, cricket.pan);
    }
}

// Noise in a narrow band, pulsed fast: the buzz of cicadas and other singing insects.
Stereo insectBuzz(Rng& rng, std::size_t n, double freq, double q, double pulseHz, double pan,
                  int swellKnots) {
    Stereo out(n);
    Mono source = whiteNoise(rng, n);
    const LoopedDrift swell(rng, swellKnots);
    processLooped(source, [&, n, bp = Biquad::bandpass(freq, q), bp2 = Biquad::bandpass(freq, q)](
                              std::size_t i, double x) mutable {
        const double pulse = std::pow(0.5 + 0.5 * loopedSine(i, n, pulseHz), 3.0);
        const double level = std::max(0.0, 0.55 + 0.6 * swell.at(static_cast<double>(i) / n));
        return level * pulse * bp2(bp(x));
    });
    normalise(source);
    addLooped(out, 0, source, 1.0, pan);
    return out;
}

}  // namespace

Stereo jungleBed(Rng& rng) {
    const std::size_t n = samplesFor(22.0);
    Stereo out(n);

    // Warm, humid air and distant life: a soft low bed.
    Stereo air = stereoNoise(rng, n, 0.4);
    const LoopedDrift airDrift(rng, 7);
    shapeLooped(air, [&, n] {
        return [&, n, pink = PinkFilter(), lp = Biquad::lowpass(1200, 0.6),
                hp = Biquad::highpass(60)](std::size_t i, double x) mutable {
            return (1.0 + 0.25 * airDrift.at(static_cast<double>(i) / n)) * hp(lp(pink(x)));
        };
    });
    normalise(air);
    mix(out, air, 0.0);

    // Leaves stirring: bright noise that comes and goes in small rustles.
    Stereo leaves = stereoNoise(rng, n, 0.1);
    Mono rustleGate = whiteNoise(rng, n);
    processLooped(rustleGate, [lp = Biquad::lowpass(6.0), lp2 = Biquad::lowpass(6.0)](
                                  std::size_t, double x) mutable { return lp2(lp(x)); });
    normalise(rustleGate);
    shapeLooped(leaves, [&] {
        return [&, hp = Biquad::highpass(1500), lp = Biquad::lowpass(6000),
                lp2 = Biquad::lowpass(6000)](std::size_t i, double x) mutable {
            // Squared so that the leaves mostly rest; capped so no single rustle stands out.
            const double gate = std::clamp(static_cast<double>(rustleGate[i]), 0.0, 1.8);
            return gate * gate * lp2(lp(hp(x)));
        };
    });
    normalise(leaves);
    mix(out, leaves, -16.0);

    Stereo cicadas = insectBuzz(rng, n, 5300, 7.0, 95.0, -0.45, 5);
    mix(out, cicadas, -8.0);
    Stereo beetle = insectBuzz(rng, n, 3700, 5.0, 42.0, 0.4, 9);
    mix(out, beetle, -11.0);
    Stereo far = insectBuzz(rng, n, 6800, 9.0, 130.0, 0.7, 4);
    mix(out, far, -12.0);

    Stereo crickets(n);
    addCricket(crickets, rng, {7600, 0.7, 3, 0.65, 0.5});
    addCricket(crickets, rng, {4300, 1.1, 4, -0.7, 0.35});
    normalise(crickets);
    mix(out, crickets, -9.0);

    // Tree frogs knocking in pairs somewhere to the left.
    Stereo frogs(n);
    const Mono knock = [&] {
        Mono k = silence(0.06);
        addTick(k, 0, 1900, 0.008, 1.0);
        return k;
    }();
    const double seconds = static_cast<double>(n) / kRate;
    for (double t = 0.4; t < seconds - 0.3; t += rng.uniform(1.0, 1.9)) {
        const double pan = rng.uniform(-0.6, -0.2);
        addLooped(frogs, samplesFor(t), knock, 1.0, pan);
        addLooped(frogs, samplesFor(t + 0.11), knock, 0.8, pan);
    }
    normalise(frogs);
    mix(out, frogs, -14.0);
    return out;
}

Stereo summerNight(Rng& rng) {
    const std::size_t n = samplesFor(22.0);
    Stereo out(n);

    // Soft air of a still night.
    Stereo air = stereoNoise(rng, n, 0.4);
    const LoopedDrift airDrift(rng, 5);
    shapeLooped(air, [&, n] {
        return [&, n, pink = PinkFilter(), lp = Biquad::lowpass(500, 0.6),
                hp = Biquad::highpass(50)](std::size_t i, double x) mutable {
            return (1.0 + 0.3 * airDrift.at(static_cast<double>(i) / n)) * hp(lp(pink(x)));
        };
    });
    normalise(air);
    mix(out, air, -5.0);

    // The far chorus: many crickets, none of them close.
    Stereo chorus(n);
    for (int k = 0; k < 22; ++k) {
        addCricket(chorus, rng,
                   {rng.uniform(3800, 5200), rng.uniform(0.4, 0.9), rng.integer(2, 4),
                    rng.bipolar() * 0.9, rng.uniform(0.3, 1.0)});
    }
    shapeLooped(chorus, [] {
        return [lp = Biquad::lowpass(3500, 0.6)](std::size_t, double x) mutable { return lp(x); };
    });
    normalise(chorus);
    mix(out, chorus, -2.0);

    // A few near crickets, each in its own place.
    Stereo near(n);
    addCricket(near, rng, {4650, 0.62, 3, -0.55, 1.0});
    addCricket(near, rng, {4380, 0.81, 4, 0.45, 0.8});
    addCricket(near, rng, {4950, 0.55, 3, 0.85, 0.45});
    normalise(near);
    mix(out, near, -3.0);

    // A tree cricket's soft, endless trill.
    Stereo trill = insectBuzz(rng, n, 2900, 12.0, 38.0, -0.75, 4);
    mix(out, trill, -13.0);
    return out;
}

Mono frogCroak(Rng& rng) {
    const double seconds = 1.6;
    const Contour amp{{0.05, 0.0}, {0.1, 1.0},  {0.38, 0.8}, {0.45, 0.0},
                      {0.8, 0.0},  {0.85, 0.9}, {1.2, 0.7},  {1.28, 0.0}};
    const Contour pitch{{0.05, 125}, {0.45, 150}, {0.8, 120}, {1.28, 148}};
    Mono voice = harmonicVoice(
        seconds, [&](double t) { return pitch.at(t); },
        [&](double t) {
            // The croak is a rattle of separate pulses, about 30 a second.
            const double rattle = std::pow(0.5 + 0.5 * std::sin(2.0 * kPi * 31.0 * t), 2.0);
            return amp.at(t) * rattle;
        },
        1.0, 30);
    Mono shaped = formants(voice, {{420, 4.0, 0.0}, {1250, 5.0, -3.0}, {2300, 6.0, -9.0}});
    normalise(shaped);
    return withSpace(shaped, rng, 0.3, 0.5);
}

Mono cicadaSwell(Rng& rng) {
    const double seconds = 6.0;
    Mono out = whiteNoise(rng, samplesFor(seconds));
    const Contour level{{0.0, 0.0}, {2.2, 0.8}, {3.2, 1.0}, {4.0, 0.8}, {5.9, 0.0}};
    Svf band, upper;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double l = level.at(t);
        if (i % 16 == 0) {
            band.tune(4500.0 + 600.0 * l, 6.0);
            upper.tune(9200.0 + 800.0 * l, 8.0);
        }
        const double x = out[i];
        const double pulse = std::pow(0.5 + 0.5 * std::sin(2.0 * kPi * 165.0 * t), 3.0);
        out[i] = static_cast<float>(l * (0.4 + 0.6 * pulse) * (band(x).band + 0.3 * upper(x).band));
    }
    return out;
}

}  // namespace datagen
