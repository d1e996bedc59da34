#include "Sequence.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

// Plays `x` at `rate` times its speed through a windowed-sinc (Lanczos) interpolator, its cut-off
// lowered when speeding up, so that a high whistle leaves no mirrored images or aliases.
Mono varispeed(const Mono& x, double rate) {
    constexpr int kLobes = 8;
    const double cutoff = std::min(1.0, 1.0 / rate);
    const auto n = static_cast<std::size_t>(static_cast<double>(x.size()) / rate);
    const auto size = static_cast<std::ptrdiff_t>(x.size());
    const auto sinc = [](double v) { return v == 0.0 ? 1.0 : std::sin(kPi * v) / (kPi * v); };
    const double reach = kLobes / cutoff;
    Mono out(n);
    for (std::size_t j = 0; j < n; ++j) {
        const double pos = static_cast<double>(j) * rate;
        const auto from = static_cast<std::ptrdiff_t>(std::ceil(pos - reach));
        const auto to = static_cast<std::ptrdiff_t>(std::floor(pos + reach));
        double sum = 0.0;
        for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(0, from); i <= std::min(to, size - 1);
             ++i) {
            const double d = (pos - static_cast<double>(i)) * cutoff;
            sum += x[static_cast<std::size_t>(i)] * cutoff * sinc(d) * sinc(d / kLobes);
        }
        out[j] = static_cast<float>(sum);
    }
    return out;
}

// The speeds of `count` takes, `spread` semitones apart around 1, in a random order.
std::vector<double> rates(Rng& rng, int count, double spread) {
    std::vector<double> out;
    for (int k = 0; k < count; ++k) {
        out.push_back(std::pow(2.0, spread * (k - (count - 1) / 2.0) / 12.0));
    }
    for (std::size_t k = out.size(); k > 1; --k) {
        std::swap(out[k - 1],
                  out[static_cast<std::size_t>(rng.integer(0, static_cast<int>(k) - 1))]);
    }
    return out;
}

// Where a sound rises to 40 dB under its peak, and where it has died away to 80 dB under it: a
// take's span starts with its sound and ends soon after it.
struct Extent {
    std::size_t begin, end;
};

Extent extent(const Mono& x) {
    const double top = peak(x);
    std::size_t begin = 0, end = x.size();
    while (end > 0 && std::fabs(x[end - 1]) <= 1e-4 * top) {
        --end;
    }
    while (begin < end && std::fabs(x[begin]) <= 1e-2 * top) {
        ++begin;
    }
    return {begin, end};
}

void append(Mono& into, const Mono& take, Extent part, std::size_t tail) {
    into.insert(into.end(), take.begin() + static_cast<std::ptrdiff_t>(part.begin),
                take.begin() + static_cast<std::ptrdiff_t>(part.end));
    into.insert(into.end(), tail, 0.0f);
}

}  // namespace

Takes<Mono> takes(Rng& rng, const std::function<Mono(Rng&)>& make, int count, double spread,
                  double tail) {
    Takes<Mono> out;
    for (const double rate : rates(rng, count, spread)) {
        out.starts.push_back(out.sound.size());
        const Mono take = varispeed(make(rng), rate);
        append(out.sound, take, extent(take), samplesFor(tail));
    }
    return out;
}

Takes<Stereo> takes(Rng& rng, const std::function<Stereo(Rng&)>& make, int count, double spread,
                    double tail) {
    Takes<Stereo> out;
    for (const double rate : rates(rng, count, spread)) {
        out.starts.push_back(out.sound.frames());
        const Stereo made = make(rng);
        const Mono left = varispeed(made.left, rate);
        const Mono right = varispeed(made.right, rate);
        const Extent l = extent(left), r = extent(right);
        const Extent both{std::min(l.begin, r.begin), std::max(l.end, r.end)};
        append(out.sound.left, left, both, samplesFor(tail));
        append(out.sound.right, right, both, samplesFor(tail));
    }
    return out;
}

}  // namespace datagen
