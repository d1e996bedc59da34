#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace loudness {

namespace {

constexpr double kSilence = -200.0;

// The two stages of the K-weighting (a high shelf for the head, then the
// RLB high-pass) from their analogue prototypes, for any sample rate; at
// 48 kHz they give the coefficients printed in the recommendation.
double toLufs(double power) {
    return power <= 1e-20 ? kSilence : -0.691 + 10.0 * std::log10(power);
}

}  // namespace

double KWeighting::Biquad::operator()(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

KWeighting::KWeighting(int rate) : shelf_(headShelf(rate)), highpass_(rlbHighpass(rate)) {}

double KWeighting::operator()(double x) {
    return highpass_(shelf_(x));
}

KWeighting::Biquad KWeighting::headShelf(int rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

KWeighting::Biquad KWeighting::rlbHighpass(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double gainToDb(double gain) {
    return gain <= 1e-10 ? kSilence : 20.0 * std::log10(gain);
}

double Measure::loudestMomentary() const {
    return momentary.empty() ? kSilence : *std::max_element(momentary.begin(), momentary.end());
}

double Measure::medianMomentary() const {
    if (momentary.empty()) {
        return kSilence;
    }
    std::vector<double> sorted = momentary;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    return sorted[sorted.size() / 2];
}

Measure measure(const Channels& channels, int rate, bool looped) {
    Measure result;
    const std::size_t block = static_cast<std::size_t>(rate) / 10;
    const std::size_t frames = channels.empty() ? 0 : channels.front().size();
    // 100 ms blocks of summed channel power; a short sound is padded with
    // silence so that 400 ms windows cover every part of it.
    const std::size_t pad = looped ? 0 : 3;
    const std::size_t blocks = looped ? frames / block : (frames + block - 1) / block + 2 * pad;
    std::vector<double> power(blocks, 0.0);
    for (const auto& channel : channels) {
        KWeighting weigh(rate);
        if (looped) {
            // The filters first hear the loop's last second, as they would
            // coming round from its end.
            for (std::size_t i = frames - std::min(frames, std::size_t(rate)); i < frames; ++i) {
                weigh(channel[i]);
            }
        }
        for (std::size_t i = 0; i < frames; ++i) {
            const double y = weigh(channel[i]);
            result.peak = std::max(result.peak, static_cast<double>(std::fabs(channel[i])));
            const std::size_t b = i / block + pad;
            if (b < blocks) {
                power[b] += y * y;
            }
        }
        if (!looped) {
            // The filters ring on a little after the sound.
            for (std::size_t i = 0; i < block; ++i) {
                const double y = weigh(0.0f);
                power[std::min(blocks - 1, (frames + i) / block + pad)] += y * y;
            }
        }
    }
    for (auto& p : power) {
        p /= static_cast<double>(block);
    }
    const std::size_t windows = looped ? blocks : (blocks >= 4 ? blocks - 3 : 0);
    std::vector<double> windowPower(windows);
    for (std::size_t w = 0; w < windows; ++w) {
        double sum = 0.0;
        for (std::size_t k = 0; k < 4; ++k) {
            sum += power[(w + k) % blocks];
        }
        windowPower[w] = sum / 4.0;
        result.momentary.push_back(toLufs(windowPower[w]));
    }
    // Integrated: the mean power of the windows above -70 LUFS, then again
    // of those above that mean less 10 LU. A sound with silence around it
    // counts only the windows wholly within it, where it has any.
    std::size_t first = 0, last = windows;
    if (!looped && frames / block >= 4) {
        first = pad;
        last = pad + frames / block - 3;
    }
    const auto gatedMean = [&](double gate) {
        double sum = 0.0;
        std::size_t n = 0;
        for (std::size_t w = first; w < last; ++w) {
            if (result.momentary[w] > gate) {
                sum += windowPower[w];
                ++n;
            }
        }
        return n == 0 ? 0.0 : sum / static_cast<double>(n);
    };
    const double ungated = gatedMean(-70.0);
    if (ungated > 0.0) {
        result.integrated = toLufs(gatedMean(toLufs(ungated) - 10.0));
    }
    return result;
}

}  // namespace loudness
