#include "Mastering.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Loudness.h"

namespace datagen {

namespace {

void scale(Mono& x, double gain) {
    for (auto& s : x) {
        s = static_cast<float>(s * gain);
    }
}

// Identity below the knee, then a tanh curve that approaches the ceiling and never reaches it.
void softLimit(Mono& x, double ceiling) {
    const double knee = ceiling * dbToGain(-4.0);
    for (auto& s : x) {
        const double a = std::fabs(s);
        if (a > knee) {
            const double bent = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
            s = static_cast<float>(std::copysign(bent, s));
        }
    }
}

// Level in dB of 10 ms blocks, looping.
std::vector<double> blockEnergy(const Mono& x, std::size_t block) {
    std::vector<double> energy(x.size() / block, 0.0);
    for (std::size_t b = 0; b < energy.size(); ++b) {
        for (std::size_t i = b * block; i < (b + 1) * block; ++i) {
            energy[b] += static_cast<double>(x[i]) * x[i];
        }
    }
    return energy;
}

std::size_t steadiestJoin(const Stereo& loop) {
    const std::size_t block = samplesFor(0.01);
    const std::size_t span = 10;  // blocks on each side: 100 ms
    const auto left = blockEnergy(loop.left, block);
    const auto right = blockEnergy(loop.right, block);
    const std::size_t n = left.size();
    const auto windowDb = [&](const std::vector<double>& e, std::size_t from) {
        double sum = 1e-12;
        for (std::size_t k = 0; k < span; ++k) {
            sum += e[(from + k) % n];
        }
        return 10.0 * std::log10(sum);
    };
    std::size_t best = 0;
    double bestScore = std::numeric_limits<double>::max();
    for (std::size_t b = span; b < n; ++b) {
        const double score = std::max(std::fabs(windowDb(left, b - span) - windowDb(left, b)),
                                      std::fabs(windowDb(right, b - span) - windowDb(right, b)));
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best * block;
}

}  // namespace

void masterLoop(Stereo& loop, double layerDb) {
    const double ceiling = dbToGain(std::min(kCeilingDb, kBedPeakDb - layerDb));
    // Bending the peaks takes a little loudness: measure and level again.
    for (int pass = 0; pass < 3; ++pass) {
        const auto m = loudness::measure({loop.left, loop.right}, kRate, true);
        const double gain = dbToGain(kBedLufs - layerDb - m.integrated);
        if (std::fabs(gain - 1.0) < 0.005 && m.peak <= ceiling) {
            break;
        }
        scale(loop.left, gain);
        scale(loop.right, gain);
        softLimit(loop.left, ceiling);
        softLimit(loop.right, ceiling);
    }
    const auto start = static_cast<std::ptrdiff_t>(steadiestJoin(loop));
    std::rotate(loop.left.begin(), loop.left.begin() + start, loop.left.end());
    std::rotate(loop.right.begin(), loop.right.begin() + start, loop.right.end());
}

namespace {

// A one-shot sound as the program plays it (a one-channel sound on both sides at the centre),
// each take faded at its edges and measured alone, the whole levelled by its loudest take.
void masterEvent(std::vector<Mono*> channels, std::vector<std::size_t> starts, double layerDb,
                 double overBed) {
    const std::size_t n = channels.front()->size();
    if (starts.empty()) {
        starts.push_back(0);
    }
    double loudest = -200.0, peak = 0.0;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t from = starts[k];
        const std::size_t to = k + 1 < starts.size() ? starts[k + 1] : n;
        loudness::Channels played;
        for (Mono* channel : channels) {
            Mono& event = *channel;
            const std::size_t length = to - from;
            const std::size_t fadeIn = std::min(length / 4, samplesFor(0.004));
            const std::size_t fadeOut = std::min(length / 4, samplesFor(0.05));
            for (std::size_t i = 0; i < fadeIn; ++i) {
                event[from + i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / fadeIn));
            }
            for (std::size_t i = 0; i < fadeOut; ++i) {
                event[to - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / fadeOut));
            }
            played.emplace_back(event.begin() + static_cast<std::ptrdiff_t>(from),
                                event.begin() + static_cast<std::ptrdiff_t>(to));
        }
        if (played.size() == 1) {
            played.push_back(played.front());
        }
        const auto m = loudness::measure(played, kRate, false);
        loudest = std::max(loudest, m.loudestMomentary());
        peak = std::max(peak, m.peak);
    }
    const double wanted = kBedLufs + overBed - layerDb - loudest;
    const double room = std::min(kCeilingDb, kEventPeakDb - layerDb) - loudness::gainToDb(peak);
    for (Mono* channel : channels) {
        scale(*channel, dbToGain(std::min(wanted, room)));
    }
}

}  // namespace

void masterEvent(Mono& event, const std::vector<std::size_t>& starts, double layerDb,
                 double overBed) {
    masterEvent(std::vector<Mono*>{&event}, starts, layerDb, overBed);
}

void masterEvent(Stereo& event, const std::vector<std::size_t>& starts, double layerDb,
                 double overBed) {
    masterEvent(std::vector<Mono*>{&event.left, &event.right}, starts, layerDb, overBed);
}

}  // namespace datagen
