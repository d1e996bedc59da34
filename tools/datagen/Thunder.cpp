#include <cmath>
#include <vector>

#include "Sounds.h"
#include "Voices.h"

namespace datagen {

namespace {

struct Bump {
    double at, attack, decay, height;
};

// The sound of thunder is the bolt's many segments heard one after another: a rumble made of
// overlapping swells, each a little darker as the sound comes from farther away.
struct ThunderRecipe {
    double seconds;
    std::vector<Bump> bumps;
    Contour cutoff;
    double subDb;
};

double bumpLevel(const std::vector<Bump>& bumps, double t) {
    double level = 0.0;
    for (const auto& b : bumps) {
        if (t < b.at) {
            continue;
        }
        const double u = t - b.at;
        const double rise = u < b.attack ? 0.5 - 0.5 * std::cos(kPi * u / b.attack) : 1.0;
        level += b.height * rise * std::exp(-std::max(0.0, u - b.attack) / b.decay);
    }
    return level;
}

// The crackle of the channel's many kinked segments, each a sharp pressure pulse that the air
// between rings into a short burst: filtered impulses, densest and brightest where the rumble
// swells. Heard on a small speaker, this is the thunder.
Mono crackle(Rng& rng, const ThunderRecipe& recipe, double perSecond, double brightness) {
    Mono out = silence(recipe.seconds);
    double loudest = 1e-9;
    for (double t = 0.0; t < recipe.seconds; t += 0.01) {
        loudest = std::max(loudest, bumpLevel(recipe.bumps, t));
    }
    for (double t = rng.exponential(1.0 / perSecond); t < recipe.seconds - 1.2;
         t += rng.exponential(1.0 / perSecond)) {
        const double level = bumpLevel(recipe.bumps, t) / loudest;
        if (!rng.chance(level)) {
            continue;
        }
        const double top = std::max(300.0, brightness * recipe.cutoff.at(t));
        const double freq = std::exp(rng.uniform(std::log(150.0), std::log(top)));
        const double decay = rng.uniform(0.004, 0.03) * std::sqrt(400.0 / freq);
        const double amp = level * std::pow(rng.uniform(), 1.5);
        auto ring = Biquad::bandpass(freq, rng.uniform(0.8, 2.5));
        const std::size_t at = samplesFor(t);
        const std::size_t len = std::min(out.size() - at, samplesFor(decay * 7.0));
        // The pulse itself is a millisecond wide, not a click.
        const std::size_t width = samplesFor(0.001);
        for (std::size_t i = 0; i < len; ++i) {
            const double u = static_cast<double>(i) / kRate;
            const double pulse =
                i < width ? std::sin(kPi * static_cast<double>(i) / width) * rng.bipolar() : 0.0;
            out[at + i] += static_cast<float>(amp * ring(pulse) * std::exp(-u / decay) * 10.0);
        }
    }
    // The air between takes the highest highs.
    processLooped(
        out,
        [lp = Biquad::lowpass(5000), lp2 = Biquad::lowpass(5000)](std::size_t, double x) mutable {
            return lp2(lp(x));
        },
        0.0);
    return out;
}

Mono rumble(Rng& rng, const ThunderRecipe& recipe) {
    Mono out = whiteNoise(rng, samplesFor(recipe.seconds));
    Mono sub = whiteNoise(rng, out.size());
    PinkFilter pink, subPink;
    Svf body;
    Biquad subLp = Biquad::lowpass(70, 0.8);
    Biquad subLp2 = Biquad::lowpass(70, 0.8);
    Biquad hp = Biquad::highpass(22);
    const Contour tail{{0.0, 1.0}, {recipe.seconds - 1.2, 1.0}, {recipe.seconds, 0.0}};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (i % 16 == 0) {
            body.tune(recipe.cutoff.at(t), 0.75);
        }
        const double level = bumpLevel(recipe.bumps, t) * tail.at(t);
        const double low = subLp2(subLp(subPink(sub[i])));
        out[i] = static_cast<float>(
            hp(level * (body(pink(out[i])).low + dbToGain(recipe.subDb) * 6.0 * low)));
    }
    // Air driven this hard does not stay linear: a soft saturation gives the rumble its growl
    // and keeps its loudest moments from standing far above the rest.
    saturate(out, 2.2);
    return out;
}

// The crack of a near strike: a dense cluster of sharp pressure pulses.
Mono crack(Rng& rng, double seconds) {
    Mono out = silence(seconds);
    for (int k = 0; k < 70; ++k) {
        const double t = 0.02 + rng.exponential(0.07);
        const double freq = rng.uniform(250, 2500);
        const std::size_t len = samplesFor(1.0 / freq);
        const std::size_t at = samplesFor(t);
        const double amp = rng.bipolar() * std::exp(-t / 0.12);
        for (std::size_t i = 0; i < len && at + i < out.size(); ++i) {
            out[at + i] += static_cast<float>(amp * std::sin(2.0 * kPi * i / len));
        }
    }
    Mono noise = whiteNoise(rng, out.size());
    Biquad hp = Biquad::highpass(900);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] += static_cast<float>(0.25 * std::min(1.0, t / 0.003) * std::exp(-t / 0.09) *
                                     hp(noise[i]));
    }
    // Even a near strike is some hundreds of metres off: the air has taken its highest highs.
    Biquad air = Biquad::lowpass(6000), air2 = Biquad::lowpass(6000);
    for (auto& x : out) {
        x = static_cast<float>(air2(air(x)));
    }
    return out;
}

std::vector<Bump> scatterBumps(Rng& rng, int count, double from, double spread, double decayLo,
                               double decayHi) {
    std::vector<Bump> bumps;
    for (int k = 0; k < count; ++k) {
        const double at = from + spread * std::pow(rng.uniform(), 1.6);
        bumps.push_back({at, rng.uniform(0.12, 0.4), rng.uniform(decayLo, decayHi),
                         rng.uniform(0.4, 1.0) * std::exp(-(at - from) / (spread * 1.6))});
    }
    return bumps;
}

}  // namespace

// The rumble and its crackle, the crackle `crackleDb` above the rumble in energy.
Mono thunder(Rng& rng, const ThunderRecipe& recipe, double perSecond, double brightness,
             double crackleDb) {
    Mono out = rumble(rng, recipe);
    normalise(out);
    Mono crackling = crackle(rng, recipe, perSecond, brightness);
    normalise(crackling);
    mix(out, crackling, crackleDb);
    // The crackle's sharpest pulses rounded off, as air this loud does: the thunder can then be
    // heard at its full size without a peak standing far out of it.
    saturate(out, 3.0);
    Biquad air = Biquad::lowpass(7000), air2 = Biquad::lowpass(7000);
    for (auto& x : out) {
        x = static_cast<float>(air2(air(x)));
    }
    // However it starts, a peal never jumps out of the rain: it swells in.
    easeIn(out, 45.0);
    return out;
}

Mono thunderNear(Rng& rng) {
    ThunderRecipe recipe{
        7.0, {}, Contour{{0.0, 4500}, {0.5, 2200}, {2.0, 900}, {4.0, 450}, {6.5, 250}}, -14.0};
    recipe.bumps = scatterBumps(rng, 11, 0.1, 3.6, 0.5, 1.5);
    // Near, but not overhead: the first peal swells over a few tenths of a second rather than
    // cracking, so a sleeper is not jolted awake.
    recipe.bumps.push_back({0.06, 0.25, 0.6, 1.0});
    Mono out = thunder(rng, recipe, 90.0, 1.5, -2.0);
    Mono snap = crack(rng, 1.0);
    normalise(snap);
    mix(out, snap, -14.0, samplesFor(0.2));
    easeIn(out, 45.0);
    return out;
}

Mono thunderFar(Rng& rng) {
    ThunderRecipe recipe{7.0, {}, Contour{{0.0, 900}, {3.0, 600}, {7.0, 400}}, -14.0};
    recipe.bumps = scatterBumps(rng, 7, 0.5, 3.5, 0.7, 1.8);
    return thunder(rng, recipe, 45.0, 1.2, -1.0);
}

Mono thunderRolling(Rng& rng) {
    ThunderRecipe recipe{8.0, {}, Contour{{0.0, 1600}, {1.5, 1000}, {4.0, 650}, {8.0, 400}}, -14.0};
    // Peals that come in waves, gathering and then fading across the sky.
    for (int k = 0; k < 14; ++k) {
        const double at = 0.15 + k * rng.uniform(0.3, 0.55);
        const double arc = std::sin(kPi * std::min(1.0, at / 6.5));
        recipe.bumps.push_back({at, rng.uniform(0.08, 0.3), rng.uniform(0.25, 0.8),
                                rng.uniform(0.4, 1.0) * (0.3 + arc)});
    }
    return thunder(rng, recipe, 70.0, 1.3, -2.0);
}

}  // namespace datagen
