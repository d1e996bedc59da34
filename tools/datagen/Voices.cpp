#include "Voices.h"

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

Mono withSpace(const Mono& dry, Rng& rng, double amount, double tailSeconds) {
    // A sparse tail of random-signed taps (velvet noise) whose weights die away exponentially:
    // a diffuse reverberation without the flutter of a few discrete echoes.
    struct Tap {
        std::size_t delay;
        double gain;
    };
    std::vector<Tap> taps;
    double energy = 0.0;
    for (double t = 0.012; t < tailSeconds; t += rng.uniform(0.0002, 0.0018)) {
        const double gain = (rng.chance(0.5) ? 1.0 : -1.0) * std::exp(-4.0 * t / tailSeconds);
        taps.push_back({samplesFor(t), gain});
        energy += gain * gain;
    }
    Mono wet(dry.size() + samplesFor(tailSeconds), 0.0f);
    const double norm = amount / std::sqrt(energy);
    for (const auto& tap : taps) {
        const double g = tap.gain * norm;
        for (std::size_t i = 0; i < dry.size(); ++i) {
            wet[i + tap.delay] += static_cast<float>(g * dry[i]);
        }
    }
    // Far surfaces give back little of the highs.
    Biquad darker = Biquad::lowpass(3000), darker2 = Biquad::lowpass(3000);
    for (std::size_t i = 0; i < wet.size(); ++i) {
        wet[i] = static_cast<float>(darker2(darker(wet[i])) + (i < dry.size() ? dry[i] : 0.0f));
    }
    return wet;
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
