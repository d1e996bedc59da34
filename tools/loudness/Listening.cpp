#include "Listening.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>

#include "Fft.h"
#include "Loudness.h"

namespace listening {

namespace {

constexpr double kPi = std::numbers::pi;

double toDb(double power) {
    return 10.0 * std::log10(std::max(power, 1e-20));
}

// Power spectra of successive Hann-windowed frames of `size` samples, `hop` apart; with `looped`
// the last frames wrap round to the start.
std::vector<std::vector<double>> spectra(const Signal& x, std::size_t size, std::size_t hop,
                                         bool looped) {
    std::vector<double> window(size);
    for (std::size_t i = 0; i < size; ++i) {
        window[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / size);
    }
    std::vector<std::vector<double>> out;
    std::vector<std::complex<double>> a(size);
    const std::size_t n = x.size();
    const std::size_t end = looped ? n : (n >= size ? n - size + 1 : 0);
    for (std::size_t at = 0; at < end; at += hop) {
        for (std::size_t i = 0; i < size; ++i) {
            const std::size_t j = at + i;
            a[i] = (j < n ? x[j] : (looped ? x[j % n] : 0.0f)) * window[i];
        }
        fft(a);
        std::vector<double> power(size / 2);
        for (std::size_t k = 0; k < size / 2; ++k) {
            power[k] = std::norm(a[k]) / static_cast<double>(size);
        }
        out.push_back(std::move(power));
    }
    return out;
}

struct Band {
    std::size_t from, to;  // bins
};

std::vector<Band> thirdOctaves(std::size_t size, double lowHz, double highHz) {
    std::vector<Band> bands;
    const double binHz = static_cast<double>(kRate) / static_cast<double>(size);
    for (int k = -20; k <= 14; ++k) {
        const double centre = 1000.0 * std::pow(2.0, k / 3.0);
        if (centre < lowHz * 0.99 || centre > highHz * 1.01) {
            continue;
        }
        const double lo = centre * std::pow(2.0, -1.0 / 6.0);
        const double hi = std::min(centre * std::pow(2.0, 1.0 / 6.0), kRate / 2.0);
        const auto from = static_cast<std::size_t>(std::ceil(lo / binHz));
        const auto to = std::max(from + 1, static_cast<std::size_t>(std::ceil(hi / binHz)));
        bands.push_back({from, std::min(to, size / 2)});
    }
    return bands;
}

std::vector<double> bandPowers(const std::vector<double>& power, const std::vector<Band>& bands) {
    std::vector<double> out;
    for (const Band& b : bands) {
        out.push_back(std::accumulate(power.begin() + static_cast<std::ptrdiff_t>(b.from),
                                      power.begin() + static_cast<std::ptrdiff_t>(b.to), 1e-20));
    }
    return out;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0.0;
    }
    const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

struct Section {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;
    double operator()(double v) {
        const double y = b0 * v + z1;
        z1 = b1 * v - a1 * y + z2;
        z2 = b2 * v - a2 * y;
        return y;
    }
};

Section butterworth(double hz, double q, bool high) {
    const double w = 2.0 * kPi * hz / kRate, c = std::cos(w), al = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + al;
    if (high) {
        return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - al) / a0};
    }
    return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - al) / a0};
}

// Levels in dB of a loop's signal in 0.25 s frames.
std::vector<double> quarterSecondLevels(const Signal& x) {
    return blockLevels(x, 0.25);
}

}  // namespace

double powerDb(const Signal& x) {
    double sum = 0.0;
    for (const float s : x) {
        sum += static_cast<double>(s) * s;
    }
    return toDb(x.empty() ? 0.0 : sum / static_cast<double>(x.size()));
}

std::vector<double> thirdOctaveLevels(const Signal& x, double lowHz, double highHz) {
    constexpr std::size_t kSize = 8192;
    const auto bands = thirdOctaves(kSize, lowHz, highHz);
    std::vector<double> mean(kSize / 2, 0.0);
    const auto frames = spectra(x, kSize, kSize / 2, false);
    for (const auto& p : frames) {
        for (std::size_t k = 0; k < p.size(); ++k) {
            mean[k] += p[k];
        }
    }
    auto levels = bandPowers(mean, bands);
    for (auto& l : levels) {
        l = toDb(l / static_cast<double>(std::max<std::size_t>(1, frames.size())));
    }
    return levels;
}

double shapeDistance(const std::vector<double>& a, const std::vector<double>& b) {
    const auto n = static_cast<double>(a.size());
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / n;
    const double mb = std::accumulate(b.begin(), b.end(), 0.0) / n;
    double sum = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        sum += std::pow((a[k] - ma) - (b[k] - mb), 2.0);
    }
    return std::sqrt(sum / n);
}

Signal band(const Signal& x, double lowHz, double highHz) {
    std::vector<Section> sections;
    for (const double q : {0.5412, 1.3066}) {
        if (lowHz > 0) {
            sections.push_back(butterworth(lowHz, q, true));
        }
        if (highHz > 0) {
            sections.push_back(butterworth(highHz, q, false));
        }
    }
    Signal out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        double v = x[i];
        for (auto& s : sections) {
            v = s(v);
        }
        out[i] = static_cast<float>(v);
    }
    return out;
}

double kurtosis(const Signal& x) {
    double m2 = 0.0, m4 = 0.0, mean = 0.0;
    for (const float s : x) {
        mean += s;
    }
    mean /= static_cast<double>(x.size());
    for (const float s : x) {
        const double d = (s - mean) * (s - mean);
        m2 += d;
        m4 += d * d;
    }
    m2 /= static_cast<double>(x.size());
    m4 /= static_cast<double>(x.size());
    return m2 > 0 ? m4 / (m2 * m2) : 0.0;
}

std::vector<double> blockLevels(const Signal& x, double seconds) {
    const auto block = static_cast<std::size_t>(std::lround(seconds * kRate));
    std::vector<double> out;
    for (std::size_t at = 0; at + block <= x.size(); at += block) {
        double sum = 0.0;
        for (std::size_t i = at; i < at + block; ++i) {
            sum += static_cast<double>(x[i]) * x[i];
        }
        out.push_back(toDb(sum / static_cast<double>(block)));
    }
    return out;
}

double transientsPerSecond(const Signal& x) {
    const auto levels = blockLevels(x, 0.002);
    const std::size_t n = levels.size();
    const std::size_t half = 250;  // frames: half a second each side
    std::size_t count = 0;
    bool inside = false;
    std::vector<double> around(2 * half + 1);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < around.size(); ++k) {
            around[k] = levels[(i + n + k - half) % n];
        }
        std::nth_element(around.begin(), around.begin() + static_cast<std::ptrdiff_t>(half),
                         around.end());
        const bool over = levels[i] >= around[half] + 8.0;
        count += over && !inside;
        inside = over;
    }
    return static_cast<double>(count) / (static_cast<double>(x.size()) / kRate);
}

namespace {

// Third-octave band levels (dB) of each 0.25 s frame of a loop.
std::vector<std::vector<double>> quarterSecondBands(const Signal& x, double lowHz, double highHz) {
    // Five spectra of 2048 samples, 50 ms apart, make a quarter of a second.
    constexpr std::size_t kSize = 2048;
    const auto bands = thirdOctaves(kSize, lowHz, highHz);
    const auto frames = spectra(x, kSize, kRate / 20, true);
    const std::size_t perQuarter = 5;
    const std::size_t quarters = frames.size() / perQuarter;
    std::vector<std::vector<double>> features(quarters);
    for (std::size_t q = 0; q < quarters; ++q) {
        std::vector<double> sum(kSize / 2, 0.0);
        for (std::size_t k = 0; k < perQuarter; ++k) {
            const auto& p = frames[q * perQuarter + k];
            for (std::size_t b = 0; b < p.size(); ++b) {
                sum[b] += p[b];
            }
        }
        for (const double p : bandPowers(sum, bands)) {
            features[q].push_back(toDb(p));
        }
    }
    // What lies 60 dB under the loudest band is not heard: it neither tells frames apart nor
    // makes a gap.
    double loudest = -200.0;
    for (const auto& f : features) {
        loudest = std::max(loudest, *std::max_element(f.begin(), f.end()));
    }
    for (auto& f : features) {
        for (auto& l : f) {
            l = std::max(l, loudest - 60.0);
        }
    }
    return features;
}

}  // namespace

Landmark loopLandmark(const Signal& x) {
    const auto features = quarterSecondBands(x, 100.0, 16000.0);
    const std::size_t quarters = features.size();
    const std::size_t apart = 12;  // 3 s
    std::vector<double> nearest(quarters, 1e9);
    for (std::size_t i = 0; i < quarters; ++i) {
        for (std::size_t j = 0; j < quarters; ++j) {
            const std::size_t d = i > j ? i - j : j - i;
            if (std::min(d, quarters - d) < apart) {
                continue;
            }
            double sum = 0.0;
            for (std::size_t b = 0; b < features[i].size(); ++b) {
                sum += std::pow(features[i][b] - features[j][b], 2.0);
            }
            nearest[i] = std::min(nearest[i], std::sqrt(sum / features[i].size()));
        }
    }
    const double median = percentile(nearest, 0.5);
    const auto worst = std::max_element(nearest.begin(), nearest.end());
    return {*worst / std::max(median, 1e-9), static_cast<double>(worst - nearest.begin()) * 0.25};
}

double longestTrough(const Signal& x, double belowDb) {
    const auto levels = quarterSecondLevels(x);
    const double floor = percentile(levels, 0.95) - belowDb;
    const std::size_t n = levels.size();
    std::size_t longest = 0, run = 0;
    for (std::size_t i = 0; i < 2 * n; ++i) {  // twice round: a trough may cross the join
        run = levels[i % n] < floor ? run + 1 : 0;
        longest = std::max(longest, std::min(run, n));
    }
    return static_cast<double>(longest) * 0.25;
}

double hardestGap(const Signal& x) {
    // Band by band from 2 to 8 kHz, where a chorus sings, in the bands that carry one.
    const auto frames = quarterSecondBands(x, 2000.0, 8000.0);
    const std::size_t n = frames.size();
    std::vector<double> medians;
    for (std::size_t b = 0; b < frames.front().size(); ++b) {
        std::vector<double> levels;
        for (const auto& f : frames) {
            levels.push_back(f[b]);
        }
        medians.push_back(percentile(levels, 0.5));
    }
    const double loudest = *std::max_element(medians.begin(), medians.end());
    double hardest = 0.0;
    for (std::size_t b = 0; b < medians.size(); ++b) {
        if (medians[b] < loudest - 20.0) {
            continue;
        }
        for (std::size_t i = 0; i < n; ++i) {
            // The band's power over the 2 s before, against its loudest 0.25 s of the 2 s that
            // follow half a second later: a voice gone silent for seconds, not between chirps.
            double before = 0.0;
            for (std::size_t k = 1; k <= 8; ++k) {
                before += std::pow(10.0, frames[(i + n - k) % n][b] / 10.0) / 8.0;
            }
            double after = -1e9;
            for (std::size_t k = 2; k < 10; ++k) {
                after = std::max(after, frames[(i + k) % n][b]);
            }
            hardest = std::max(hardest, toDb(before) - after);
        }
    }
    return hardest;
}

std::vector<double> kWeightedBlocks(const Signal& left, const Signal& right, double seconds) {
    const auto block = static_cast<std::size_t>(std::lround(seconds * kRate));
    std::vector<double> power(left.size() / block, 0.0);
    for (const Signal* channel : {&left, &right}) {
        loudness::KWeighting weigh(kRate);
        for (std::size_t i = 0; i < power.size() * block; ++i) {
            const double y = weigh((*channel)[i]);
            power[i / block] += y * y;
        }
    }
    std::vector<double> out;
    for (const double p : power) {
        out.push_back(-0.691 + toDb(p / static_cast<double>(block)));
    }
    return out;
}

double highBandExcess(const Signal& event, const Signal& bed, double lowHz) {
    constexpr std::size_t kSize = 2048;
    const auto bands = thirdOctaves(kSize, lowHz, 20000.0);
    std::vector<double> bedMean(bands.size(), 0.0);
    const auto bedFrames = spectra(bed, kSize, kSize, true);
    for (const auto& p : bedFrames) {
        const auto b = bandPowers(p, bands);
        for (std::size_t k = 0; k < b.size(); ++k) {
            bedMean[k] += b[k] / static_cast<double>(bedFrames.size());
        }
    }
    std::vector<std::vector<double>> eventBands;
    for (const auto& p : spectra(event, kSize, kSize, false)) {
        eventBands.push_back(bandPowers(p, bands));
    }
    const std::size_t span = 9;  // frames: about 400 ms
    double worst = -200.0;
    for (std::size_t k = 0; k < bands.size(); ++k) {
        for (std::size_t f = 0; f + 1 <= eventBands.size(); ++f) {
            double sum = 0.0;
            std::size_t count = 0;
            for (std::size_t j = f; j < std::min(f + span, eventBands.size()); ++j, ++count) {
                sum += eventBands[j][k];
            }
            worst = std::max(worst, toDb(sum / static_cast<double>(span)) - toDb(bedMean[k]));
        }
    }
    return worst;
}

double flutterDepth(const Signal& x) {
    const auto ms = blockLevels(x, 0.001);
    const double loudest = *std::max_element(ms.begin(), ms.end());
    std::vector<double> depths;
    for (std::size_t at = 0; at + 50 <= ms.size(); at += 50) {
        const std::vector<double> part(ms.begin() + static_cast<std::ptrdiff_t>(at),
                                       ms.begin() + static_cast<std::ptrdiff_t>(at + 50));
        if (percentile(part, 0.9) > loudest - 20.0) {
            depths.push_back(percentile(part, 0.9) - percentile(part, 0.1));
        }
    }
    return percentile(depths, 0.5);
}

double steepestOnset(const Signal& x) {
    // 10 ms windows a millisecond apart: long enough to hold a period of a low voice, so that
    // only the sound's own rise counts.
    const std::size_t ms = kRate / 1000;
    std::vector<double> levels;
    double sum = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sum += static_cast<double>(x[i]) * x[i];
        if (i >= 10 * ms) {
            sum -= static_cast<double>(x[i - 10 * ms]) * x[i - 10 * ms];
        }
        if (i % ms == ms - 1) {
            levels.push_back(toDb(std::max(sum, 0.0) / (10 * ms)));
        }
    }
    if (levels.empty()) {
        return 0.0;
    }
    const double floor = *std::max_element(levels.begin(), levels.end()) - 30.0;
    double steepest = 0.0;
    for (std::size_t i = 1; i < levels.size(); ++i) {
        steepest = std::max(steepest, std::max(levels[i], floor) - std::max(levels[i - 1], floor));
    }
    return steepest;
}

std::vector<double> contour(const Signal& x) {
    constexpr std::size_t kSize = 2048;
    const auto frames = spectra(x, kSize, kSize / 4, false);
    const double binHz = static_cast<double>(kRate) / kSize;
    std::vector<double> level, centre;
    for (const auto& p : frames) {
        double sum = 1e-20, moment = 0.0;
        for (auto k = static_cast<std::size_t>(200 / binHz); k < p.size() && k * binHz < 16000;
             ++k) {
            sum += p[k];
            moment += p[k] * k * binHz;
        }
        level.push_back(toDb(sum));
        centre.push_back(12.0 * std::log2(std::max(moment / sum, 1.0) / 440.0));
    }
    std::vector<double> active;
    if (level.empty()) {
        return active;
    }
    const double loudest = *std::max_element(level.begin(), level.end());
    for (std::size_t f = 0; f < level.size(); ++f) {
        if (level[f] > loudest - 25.0) {
            active.push_back(centre[f]);
        }
    }
    std::vector<double> out(20);
    for (std::size_t k = 0; k < out.size(); ++k) {
        out[k] = active[k * (active.size() - 1) / (out.size() - 1)];
    }
    return out;
}

double contourDistance(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        sum += (a[k] - b[k]) * (a[k] - b[k]);
    }
    return std::sqrt(sum / static_cast<double>(a.size()));
}

int beats(const Signal& x) {
    const auto levels = blockLevels(x, 0.02);
    const std::size_t n = levels.size();
    const double quiet = percentile(levels, 0.1);
    const std::size_t apart = 23;  // 20 ms blocks: 0.45 s
    int count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (levels[i] < quiet + 10.0) {
            continue;
        }
        bool highest = true;
        for (std::size_t k = 1; k <= apart && highest; ++k) {
            highest = levels[i] >= levels[(i + k) % n] && levels[i] > levels[(i + n - k) % n];
        }
        count += highest;
    }
    return count;
}

}  // namespace listening
