#include "Sequence.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

// Plays `x` at `rate` times its speed (linear interpolation; the takes start and end silent).
Mono varispeed(const Mono& x, double rate) {
    const auto n = static_cast<std::size_t>(static_cast<double>(x.size()) / rate);
    Mono out(n);
    for (std::size_t j = 0; j < n; ++j) {
        const double pos = static_cast<double>(j) * rate;
        const auto i = static_cast<std::size_t>(pos);
        const double frac = pos - static_cast<double>(i);
        const double a = i < x.size() ? x[i] : 0.0;
        const double b = i + 1 < x.size() ? x[i + 1] : 0.0;
        out[j] = static_cast<float>(a + frac * (b - a));
    }
    return out;
}

void addAt(Mono& into, const Mono& take, std::size_t at, double gain) {
    if (into.size() < at + take.size()) {
        into.resize(at + take.size(), 0.0f);
    }
    for (std::size_t i = 0; i < take.size(); ++i) {
        into[at + i] += static_cast<float>(gain * take[i]);
    }
}

// Lays out the takes: `place(take, at, gain, pan)` mixes one take in; `length(take)` is its
// length in samples once made.
template <class Make, class Place>
Stereo lay(Rng& rng, Make&& make, Place&& place, const SequenceShape& shape) {
    Stereo out;
    const int takes = rng.integer(shape.minTakes, shape.maxTakes);
    double at = 0.0;
    for (int k = 0; k < takes; ++k) {
        const double rate = 1.0 + rng.uniform(-shape.pitchSpread, shape.pitchSpread);
        const auto take = make(rng, rate);
        const double seconds = static_cast<double>(take.size()) / kRate;
        if (k > 0 && at + seconds > shape.maxSeconds) {
            break;
        }
        const double gain = k == 0 ? 1.0 : dbToGain(-rng.uniform(0.0, shape.levelSpreadDb));
        place(out, take, samplesFor(at), gain, rng.uniform(-shape.panSpread, shape.panSpread));
        at = std::max(0.0, at + seconds + rng.uniform(shape.minGap, shape.maxGap));
    }
    return out;
}

}  // namespace

Stereo sequence(Rng& rng, const std::function<Mono(Rng&)>& make, const SequenceShape& shape) {
    return lay(
        rng, [&](Rng& r, double rate) { return varispeed(make(r), rate); },
        [](Stereo& out, const Mono& take, std::size_t at, double gain, double pan) {
            addAt(out.left, take, at, gain * panLeft(pan));
            addAt(out.right, take, at, gain * panRight(pan));
        },
        shape);
}

Stereo sequence(Rng& rng, const std::function<Stereo(Rng&)>& make, const SequenceShape& shape) {
    struct Take {
        Mono left, right;
        std::size_t size() const { return left.size(); }
    };
    return lay(
        rng,
        [&](Rng& r, double rate) {
            const Stereo s = make(r);
            return Take{varispeed(s.left, rate), varispeed(s.right, rate)};
        },
        // A stereo take keeps its own image; its place only leans it a little to one side.
        [](Stereo& out, const Take& take, std::size_t at, double gain, double pan) {
            addAt(out.left, take.left, at, gain * std::min(1.0, 1.0 - pan));
            addAt(out.right, take.right, at, gain * std::min(1.0, 1.0 + pan));
        },
        shape);
}

}  // namespace datagen
