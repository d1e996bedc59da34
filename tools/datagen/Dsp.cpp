#include "Dsp.h"

#include <algorithm>

#include "Random.h"

namespace datagen {

namespace {

struct Cookbook {
    double w0, cosw, alpha;
};

Cookbook cookbook(double freq, double q) {
    const double w0 = 2.0 * kPi * freq / kRate;
    return {w0, std::cos(w0), std::sin(w0) / (2.0 * q)};
}

}  // namespace

Biquad Biquad::lowpass(double freq, double q) {
    const auto [w0, c, al] = cookbook(freq, q);
    return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al};
}

Biquad Biquad::highpass(double freq, double q) {
    const auto [w0, c, al] = cookbook(freq, q);
    return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al};
}

Biquad Biquad::bandpass(double freq, double q) {
    const auto [w0, c, al] = cookbook(freq, q);
    return {al, 0, -al, 1 + al, -2 * c, 1 - al};
}

Biquad Biquad::peak(double freq, double q, double gainDb) {
    const auto [w0, c, al] = cookbook(freq, q);
    const double a = std::pow(10.0, gainDb / 40.0);
    return {1 + al * a, -2 * c, 1 - al * a, 1 + al / a, -2 * c, 1 - al / a};
}

Biquad Biquad::lowShelf(double freq, double gainDb) {
    const auto [w0, c, al0] = cookbook(freq, 0.7071);
    const double a = std::pow(10.0, gainDb / 40.0);
    const double al = al0, sa = 2 * std::sqrt(a) * al;
    return {a * ((a + 1) - (a - 1) * c + sa), 2 * a * ((a - 1) - (a + 1) * c),
            a * ((a + 1) - (a - 1) * c - sa), (a + 1) + (a - 1) * c + sa,
            -2 * ((a - 1) + (a + 1) * c),     (a + 1) + (a - 1) * c - sa};
}

Biquad Biquad::highShelf(double freq, double gainDb) {
    const auto [w0, c, al0] = cookbook(freq, 0.7071);
    const double a = std::pow(10.0, gainDb / 40.0);
    const double al = al0, sa = 2 * std::sqrt(a) * al;
    return {a * ((a + 1) + (a - 1) * c + sa), -2 * a * ((a - 1) + (a + 1) * c),
            a * ((a + 1) + (a - 1) * c - sa), (a + 1) - (a - 1) * c + sa,
            2 * ((a - 1) - (a + 1) * c),      (a + 1) - (a - 1) * c - sa};
}

LoopedDrift::LoopedDrift(Rng& rng, int knots) : knots_(static_cast<std::size_t>(knots)) {
    for (auto& k : knots_) {
        k = rng.bipolar();
    }
}

double LoopedDrift::at(double phase) const {
    const auto n = static_cast<double>(knots_.size());
    double pos = (phase - std::floor(phase)) * n;
    const auto i = static_cast<std::ptrdiff_t>(pos);
    const double t = pos - static_cast<double>(i);
    const auto knot = [&](std::ptrdiff_t j) {
        const auto size = static_cast<std::ptrdiff_t>(knots_.size());
        return knots_[static_cast<std::size_t>(((j % size) + size) % size)];
    };
    const double p0 = knot(i - 1), p1 = knot(i), p2 = knot(i + 1), p3 = knot(i + 2);
    return 0.5 * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                  (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t);
}

Mono whiteNoise(Rng& rng, std::size_t n) {
    Mono out(n);
    for (auto& s : out) {
        s = static_cast<float>(rng.gauss());
    }
    return out;
}

Stereo stereoNoise(Rng& rng, std::size_t n, double correlation) {
    Stereo out(n);
    const double shared = std::sqrt(correlation);
    const double own = std::sqrt(1.0 - correlation);
    for (std::size_t i = 0; i < n; ++i) {
        const double common = rng.gauss();
        out.left[i] = static_cast<float>(shared * common + own * rng.gauss());
        out.right[i] = static_cast<float>(shared * common + own * rng.gauss());
    }
    return out;
}

double rms(const Stereo& x) {
    return std::sqrt((std::pow(rms(x.left), 2) + std::pow(rms(x.right), 2)) / 2);
}

void normalise(Mono& x) {
    const double level = rms(x);
    for (auto& s : x) {
        s = static_cast<float>(s / level);
    }
}

void normalise(Stereo& x) {
    const double level = rms(x);
    for (auto* channel : {&x.left, &x.right}) {
        for (auto& s : *channel) {
            s = static_cast<float>(s / level);
        }
    }
}

void mix(Stereo& into, const Stereo& layer, double db) {
    const double gain = dbToGain(db);
    for (std::size_t i = 0; i < into.frames(); ++i) {
        into.left[i] += static_cast<float>(gain * layer.left[i]);
        into.right[i] += static_cast<float>(gain * layer.right[i]);
    }
}

void mix(Mono& into, const Mono& layer, double db, std::size_t at) {
    const double gain = dbToGain(db);
    for (std::size_t i = 0; i < layer.size() && at + i < into.size(); ++i) {
        into[at + i] += static_cast<float>(gain * layer[i]);
    }
}

void colour(Stereo& x, const std::vector<Biquad>& chain) {
    for (auto* channel : {&x.left, &x.right}) {
        processLooped(*channel, [filters = chain](std::size_t, double v) mutable {
            for (auto& f : filters) {
                v = f(v);
            }
            return v;
        });
    }
}

double rms(const Mono& x) {
    double sum = 0.0;
    for (const float s : x) {
        sum += static_cast<double>(s) * s;
    }
    return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

double peak(const Mono& x) {
    double p = 0.0;
    for (const float s : x) {
        p = std::max(p, static_cast<double>(std::fabs(s)));
    }
    return p;
}

}  // namespace datagen
