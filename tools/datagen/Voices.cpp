#include "Voices.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace datagen {

namespace {

// Brings the last quarter of a decaying sound smoothly to zero, so cutting it off is silent.
double tailTaper(std::size_t i, std::size_t n) {
    const std::size_t start = n - n / 4;
    return i < start ? 1.0 : 0.5 + 0.5 * std::cos(kPi * static_cast<double>(i - start) / (n / 4));
}

}  // namespace

double Contour::at(double t) const {
    if (t <= points_.front().first) {
        return points_.front().second;
    }
    for (std::size_t k = 1; k < points_.size(); ++k) {
        const auto [t1, v1] = points_[k];
        if (t < t1) {
            const auto [t0, v0] = points_[k - 1];
            const double x = (t - t0) / (t1 - t0);
            return v0 + (v1 - v0) * (0.5 - 0.5 * std::cos(kPi * x));
        }
    }
    return points_.back().second;
}

void addBubble(Mono& out, std::size_t at, double freq, double decaySeconds, double rise,
               double amp) {
    const std::size_t n = std::min(out.size(), samplesFor(decaySeconds * 7.0));
    const std::size_t attack = samplesFor(0.0015);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = freq * (1.0 + rise * t / decaySeconds);
        phase += 2.0 * kPi * f / kRate;
        double env = std::exp(-t / decaySeconds) * tailTaper(i, n);
        if (i < attack) {
            env *= 0.5 - 0.5 * std::cos(kPi * i / attack);
        }
        out[(at + i) % out.size()] += static_cast<float>(amp * env * std::sin(phase));
    }
}

void addTick(Mono& out, std::size_t at, double freq, double decaySeconds, double amp) {
    const std::size_t n = std::min(out.size(), samplesFor(decaySeconds * 6.0));
    const double w = 2.0 * kPi * freq / kRate;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // sin^2 onset over the first cycle keeps the tick free of a DC step
        const double onset = std::min(1.0, t * freq);
        out[(at + i) % out.size()] += static_cast<float>(amp * onset * std::exp(-t / decaySeconds) *
                                                         tailTaper(i, n) * std::sin(w * i));
    }
}

Mono formants(const Mono& source, std::initializer_list<std::tuple<double, double, double>> bands) {
    Mono out(source.size(), 0.0f);
    for (const auto& [freq, q, gainDb] : bands) {
        auto filter = Biquad::bandpass(freq, q);
        const double gain = dbToGain(gainDb);
        for (std::size_t i = 0; i < source.size(); ++i) {
            out[i] += static_cast<float>(gain * filter(source[i]));
        }
    }
    return out;
}

namespace {

struct Tap {
    std::size_t delay;
    double gain;
};

// A sparse tail of random-signed taps (velvet noise) whose weights die away to -60 dB over
// `tailSeconds`: a diffuse reverberation without the flutter of a few discrete echoes. Its
// energy is `amount` times the dry sound's.
std::vector<Tap> velvetTail(Rng& rng, double amount, double tailSeconds) {
    std::vector<Tap> taps;
    double energy = 0.0;
    for (double t = 0.012; t < tailSeconds; t += rng.uniform(0.0003, 0.0025)) {
        const double gain = (rng.chance(0.5) ? 1.0 : -1.0) * std::exp(-6.9 * t / tailSeconds);
        taps.push_back({samplesFor(t), gain});
        energy += gain * gain;
    }
    for (auto& tap : taps) {
        tap.gain *= amount / std::sqrt(energy);
    }
    return taps;
}

// The tail of `dry` through the taps, `extra` samples longer; with `looped` the tail wraps round
// to the start instead.
Mono tailOf(const Mono& dry, const std::vector<Tap>& taps, std::size_t extra, bool looped) {
    Mono wet(dry.size() + (looped ? 0 : extra), 0.0f);
    for (const auto& tap : taps) {
        for (std::size_t i = 0; i < dry.size(); ++i) {
            wet[(i + tap.delay) % wet.size()] += static_cast<float>(tap.gain * dry[i]);
        }
    }
    // Far surfaces give back little of the highs.
    Biquad darker = Biquad::lowpass(3000), darker2 = Biquad::lowpass(3000);
    if (looped) {
        processLooped(wet, [&](std::size_t, double x) { return darker2(darker(x)); });
    } else {
        for (auto& s : wet) {
            s = static_cast<float>(darker2(darker(s)));
        }
    }
    return wet;
}

}  // namespace

Mono withSpace(const Mono& dry, Rng& rng, double amount, double tailSeconds) {
    Mono wet = tailOf(dry, velvetTail(rng, amount, tailSeconds), samplesFor(tailSeconds), false);
    for (std::size_t i = 0; i < dry.size(); ++i) {
        wet[i] += dry[i];
    }
    return wet;
}

Stereo roomOf(const Mono& dry, Rng& rng, double amount, double tailSeconds) {
    Stereo wet(0);
    wet.left = tailOf(dry, velvetTail(rng, amount, tailSeconds), 0, true);
    wet.right = tailOf(dry, velvetTail(rng, amount, tailSeconds), 0, true);
    return wet;
}

Stereo inSpace(const Mono& dry, Rng& rng, const Contour& pan, double amount, double tailSeconds) {
    const std::size_t extra = samplesFor(tailSeconds);
    Stereo out(0);
    out.left = tailOf(dry, velvetTail(rng, amount, tailSeconds), extra, false);
    out.right = tailOf(dry, velvetTail(rng, amount, tailSeconds), extra, false);
    for (std::size_t i = 0; i < dry.size(); ++i) {
        const double p = pan.at(static_cast<double>(i) / kRate);
        out.left[i] += static_cast<float>(panLeft(p) * dry[i]);
        out.right[i] += static_cast<float>(panRight(p) * dry[i]);
    }
    return out;
}

void easeIn(Mono& x, double dbPerSecond) {
    const std::size_t block = samplesFor(0.01);
    const std::size_t blocks = x.size() / block + 1;
    std::vector<double> level(blocks, 0.0);
    for (std::size_t i = 0; i < x.size(); ++i) {
        level[i / block] += static_cast<double>(x[i]) * x[i] / static_cast<double>(block);
    }
    const double floor = *std::max_element(level.begin(), level.end()) * 1e-3;
    const double step = std::pow(10.0, dbPerSecond * 0.01 / 10.0);  // per block, in power
    std::vector<double> gain(blocks, 1.0);
    double allowed = floor;
    for (std::size_t b = 0; b < blocks; ++b) {
        allowed = std::max(floor, std::min(level[b], allowed * step));
        gain[b] = level[b] > allowed ? std::sqrt(allowed / level[b]) : 1.0;
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Between block centres, so the gain moves smoothly.
        const double pos = static_cast<double>(i) / block - 0.5;
        const auto b = static_cast<std::size_t>(std::max(0.0, pos));
        const double frac = std::clamp(pos - static_cast<double>(b), 0.0, 1.0);
        const double g = gain[b] + frac * (gain[std::min(b + 1, blocks - 1)] - gain[b]);
        x[i] = static_cast<float>(x[i] * g);
    }
}

Mono silence(double seconds) {
    return Mono(samplesFor(seconds), 0.0f);
}

void saturate(Mono& x, double drive) {
    const double top = peak(x);
    for (auto& s : x) {
        s = static_cast<float>(std::tanh(drive * s / top) / std::tanh(drive));
    }
}

}  // namespace datagen
