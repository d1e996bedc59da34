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
    return out;
}

std::vector<Bump> scatterBumps(Rng& rng, int count, double from, double spread, double decayLo,
                               double decayHi) {
    std::vector<Bump> bumps;
    for (int k = 0; k < count; ++k) {
        const double at = from + spread * std::pow(rng.uniform(), 1.6);
        bumps.push_back({at, rng.uniform(0.05, 0.35), rng.uniform(decayLo, decayHi),
                         rng.uniform(0.4, 1.0) * std::exp(-(at - from) / (spread * 1.6))});
    }
    return bumps;
}

}  // namespace

Mono thunderNear(Rng& rng) {
    ThunderRecipe recipe{
        7.0, {}, Contour{{0.0, 4500}, {0.5, 2200}, {2.0, 900}, {4.0, 450}, {6.5, 250}}, -3.0};
    recipe.bumps = scatterBumps(rng, 11, 0.1, 3.6, 0.5, 1.5);
    recipe.bumps.push_back({0.06, 0.03, 0.6, 1.0});
    Mono out = rumble(rng, recipe);
    normalise(out);
    Mono snap = crack(rng, 1.0);
    normalise(snap);
    // The crack is short: at the same energy it would tower over the rumble.
    mix(out, snap, -9.0, samplesFor(0.03));
    return out;
}

Mono thunderFar(Rng& rng) {
    ThunderRecipe recipe{7.0, {}, Contour{{0.0, 600}, {3.0, 320}, {7.0, 180}}, 0.0};
    recipe.bumps = scatterBumps(rng, 7, 0.5, 3.5, 0.7, 1.8);
    return rumble(rng, recipe);
}

Mono thunderRolling(Rng& rng) {
    ThunderRecipe recipe{8.0, {}, Contour{{0.0, 1600}, {1.5, 1000}, {4.0, 550}, {8.0, 260}}, -3.0};
    // Peals that come in waves, gathering and then fading across the sky.
    for (int k = 0; k < 14; ++k) {
        const double at = 0.15 + k * rng.uniform(0.3, 0.55);
        const double arc = std::sin(kPi * std::min(1.0, at / 6.5));
        recipe.bumps.push_back({at, rng.uniform(0.08, 0.3), rng.uniform(0.25, 0.8),
                                rng.uniform(0.4, 1.0) * (0.3 + arc)});
    }
    return rumble(rng, recipe);
}

}  // namespace datagen
