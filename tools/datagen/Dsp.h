#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace datagen {

inline constexpr int kRate = 44100;
inline constexpr double kPi = std::numbers::pi;

using Mono = std::vector<float>;

struct Stereo {
    Mono left;
    Mono right;

    explicit Stereo(std::size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    std::size_t frames() const { return left.size(); }
};

inline std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

inline double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// Equal-power pan law, pan in -1 (left) .. 1 (right).
inline double panLeft(double pan) {
    return std::cos((pan + 1.0) * kPi / 4.0);
}
inline double panRight(double pan) {
    return std::sin((pan + 1.0) * kPi / 4.0);
}

// Second-order sections after the well-known audio EQ cookbook formulas.
class Biquad {
public:
    static Biquad lowpass(double freq, double q = 0.7071);
    static Biquad highpass(double freq, double q = 0.7071);
    // Unity gain at the centre frequency.
    static Biquad bandpass(double freq, double q);
    static Biquad peak(double freq, double q, double gainDb);
    static Biquad lowShelf(double freq, double gainDb);
    static Biquad highShelf(double freq, double gainDb);

    double operator()(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

    double b0_, b1_, b2_, a1_, a2_;
    double z1_ = 0.0;
    double z2_ = 0.0;
};

// State-variable filter (trapezoidal form): stays stable and smooth while its frequency moves,
// which the sweeping sounds (wind, waves, calls) need.
class Svf {
public:
    struct Out {
        double low, band, high;
    };

    void tune(double freq, double q) {
        const double g = std::tan(kPi * std::min(freq, 0.45 * kRate) / kRate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    Out operator()(double v0) {
        const double v3 = v0 - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {v2, v1, v0 - k_ * v1 - v2};
    }

private:
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

class OnePole {
public:
    explicit OnePole(double freq = 1000.0) { tune(freq); }
    void tune(double freq) { a_ = std::exp(-2.0 * kPi * freq / kRate); }
    double operator()(double x) { return y_ = x + a_ * (y_ - x); }

private:
    double a_ = 0.0;
    double y_ = 0.0;
};

// Pink noise from white by Paul Kellet's filter (within 0.05 dB of -3 dB/octave above 10 Hz).
class PinkFilter {
public:
    double operator()(double w) {
        b_[0] = 0.99886 * b_[0] + w * 0.0555179;
        b_[1] = 0.99332 * b_[1] + w * 0.0750759;
        b_[2] = 0.96900 * b_[2] + w * 0.1538520;
        b_[3] = 0.86650 * b_[3] + w * 0.3104856;
        b_[4] = 0.55000 * b_[4] + w * 0.5329522;
        b_[5] = -0.7616 * b_[5] - w * 0.0168980;
        const double pink = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + w * 0.5362;
        b_[6] = w * 0.115926;
        return pink * 0.11;
    }

private:
    double b_[7] = {};
};

// Runs a stateful per-sample process over a buffer that loops: the process first sees the
// buffer's last seconds, so that at index 0 it is in the state it would have after the loop
// end, and the result joins its end to its start like any other two neighbouring samples.
// `process(index, x)` returns the new sample.
template <class Process>
void processLooped(Mono& buffer, Process&& process, double warmupSeconds = 2.0) {
    const std::size_t n = buffer.size();
    const std::size_t warm = std::min(n, samplesFor(warmupSeconds));
    for (std::size_t i = n - warm; i < n; ++i) {
        process(i, buffer[i]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        buffer[i] = static_cast<float>(process(i, buffer[i]));
    }
}

// Adds `sound` into a looping buffer from `start` on, wrapping past the end.
inline void addLooped(Mono& buffer, std::size_t start, const Mono& sound, double gain = 1.0) {
    const std::size_t n = buffer.size();
    for (std::size_t i = 0; i < sound.size(); ++i) {
        buffer[(start + i) % n] += static_cast<float>(gain * sound[i]);
    }
}

inline void addLooped(Stereo& buffer, std::size_t start, const Mono& sound, double gain,
                      double pan) {
    addLooped(buffer.left, start, sound, gain * panLeft(pan));
    addLooped(buffer.right, start, sound, gain * panRight(pan));
}

// A smooth random curve that repeats after `knots` control points (Catmull-Rom between them),
// values roughly in -1..1; used for slow swells and drifts that must loop.
class LoopedDrift {
public:
    LoopedDrift(class Rng& rng, int knots);
    // `phase` in cycles; any real number (wraps).
    double at(double phase) const;

private:
    std::vector<double> knots_;
};

Mono whiteNoise(class Rng& rng, std::size_t n);
// Two noise channels with the given correlation: a wide but not hollow stereo image.
Stereo stereoNoise(class Rng& rng, std::size_t n, double correlation);
double rms(const Mono& x);
double rms(const Stereo& x);
double peak(const Mono& x);

// Scales to an RMS of 1, so that layers can be mixed at levels in dB relative to each other.
void normalise(Mono& x);
void normalise(Stereo& x);
void mix(Stereo& into, const Stereo& layer, double db);
void mix(Mono& into, const Mono& layer, double db, std::size_t at = 0);

// The colour of a place: a chain of filters over both channels of a looping buffer, which gives
// each bed the spectral shape of its own source and surroundings.
void colour(Stereo& x, const std::vector<Biquad>& chain);

// Runs a fresh process from `makeProcess()` over each channel of a looping buffer.
template <class MakeProcess>
void shapeLooped(Stereo& x, MakeProcess&& makeProcess) {
    processLooped(x.left, makeProcess());
    processLooped(x.right, makeProcess());
}

}  // namespace datagen
