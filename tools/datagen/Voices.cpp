#include "Voices.h"

#include <cmath>
#include <tuple>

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
    Mono out(dry.size() + samplesFor(tailSeconds), 0.0f);
    std::copy(dry.begin(), dry.end(), out.begin());
    for (int echo = 0; echo < 6; ++echo) {
        const double delay = rng.uniform(0.03, tailSeconds * 0.8);
        const double gain =
            amount * std::exp(-delay / (tailSeconds * 0.35)) * rng.uniform(0.6, 1.0);
        auto darker = Biquad::lowpass(rng.uniform(1500.0, 3500.0));
        const std::size_t offset = samplesFor(delay);
        for (std::size_t i = 0; i < dry.size(); ++i) {
            out[i + offset] += static_cast<float>(gain * darker(dry[i]));
        }
    }
    return out;
}

Mono silence(double seconds) {
    return Mono(samplesFor(seconds), 0.0f);
}

}  // namespace datagen
