#include "ScenePlay.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "Loudness.h"
#include "audio/Voice.h"
#include "player/EventVariation.h"

namespace {

using listening::kRate;
using listening::Signal;

// The scheduler's draws, from a fixed seed: random(m) is uniform in 0..m-1.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : state_(seed) {}
    int random(int m) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(m));
    }

private:
    std::uint64_t state_;
};

struct Play {
    std::size_t layer;  // 1..3
    DataSound::Take part;
    std::size_t start, end;  // frames of the scene
    double rate;
    mixer::Gains gains;
};

// The part of the sound at `rate` times its speed, both channels.
std::vector<Signal> resampled(const DataSound& sound, DataSound::Take part, double rate) {
    std::vector<Signal> out;
    for (std::size_t c = 0; c < 2; ++c) {
        const Signal& whole = sound.channel[std::min(c, sound.channel.size() - 1)];
        Signal in(whole.begin() + static_cast<std::ptrdiff_t>(part.from),
                  whole.begin() + static_cast<std::ptrdiff_t>(part.to));
        if (rate == 1.0) {
            out.push_back(std::move(in));
            continue;
        }
        Signal result(static_cast<std::size_t>(static_cast<double>(in.size()) / rate) + 16);
        SRC_DATA data{};
        data.data_in = in.data();
        data.input_frames = static_cast<long>(in.size());
        data.data_out = result.data();
        data.output_frames = static_cast<long>(result.size());
        data.src_ratio = 1.0 / rate;
        src_simple(&data, SRC_SINC_FASTEST, 1);
        result.resize(static_cast<std::size_t>(data.output_frames_gen));
        out.push_back(std::move(result));
    }
    return out;
}

// The plays of the scheduler over the scene, in the order they start.
std::vector<Play> schedule(const SceneDefinition& scene,
                           const std::vector<const DataSound*>& layers, double seconds, bool varied,
                           std::uint64_t seed) {
    std::vector<Play> plays;
    if (!scene.hasEvents) {
        return plays;
    }
    Draws draws(seed);
    EventVariation variation(static_cast<unsigned>(seed));
    const auto total = static_cast<std::size_t>(seconds * kRate);
    const auto poll = static_cast<std::size_t>(0.1 * kRate);
    const std::size_t events = layers.size() - 1;
    std::size_t lastLayer = 2;
    int pan = 0;
    std::size_t now = 0;
    const auto layerEnd = [&](std::size_t layer) {
        for (auto p = plays.rbegin(); p != plays.rend(); ++p) {
            if (p->layer == layer) {
                return p->end;
            }
        }
        return std::size_t{0};
    };
    while (now < total) {
        now += static_cast<std::size_t>(draws.random(scene.eventMaxSecs - scene.eventMinSecs) +
                                        scene.eventMinSecs) *
               kRate;
        const int burst = draws.random(scene.eventBurstMax) + 1;
        if (scene.panEvents) {
            pan = (draws.random(4) - 2) * 1000;
        }
        for (int e = 0; e < burst && now < total; ++e) {
            while (layerEnd(1) > now) {
                now += poll;
            }
            std::size_t k = 0;
            if (events > 1) {
                do {
                    k = static_cast<std::size_t>(draws.random(3));
                } while (k == lastLayer);
                lastLayer = k;
            }
            const std::size_t layer = k + 1;
            const DataSound& sound = *layers[layer];
            // As the scheduler plays an event: one take drawn with its rate and level, or with
            // variation off the whole file as it is.
            DataSound::Take part{0, sound.frames()};
            double rate = 1.0, levelDb = 0.0;
            if (varied) {
                const EventVariation::Draw draw = variation.next(k, sound.takes.size());
                part = sound.takes[draw.take];
                rate = draw.rate;
                levelDb = draw.levelDb;
            }
            const int volume = scene.volumeLayer == static_cast<int>(layer) + 1 ? scene.volume : 0;
            const auto length =
                static_cast<std::size_t>(static_cast<double>(part.to - part.from) / rate);
            auto gains = mixer::gainsFor(volume, pan);
            const auto gain = static_cast<float>(std::pow(10.0, levelDb / 20.0));
            gains.left *= gain;
            gains.right *= gain;
            // Play on a layer still sounding starts it again from its start.
            for (auto& p : plays) {
                if (p.layer == layer && p.end > now) {
                    p.end = now;
                }
            }
            plays.push_back({layer, part, now, now + length, rate, gains});
        }
    }
    return plays;
}

// K-weighted power in blocks of one stream of stereo sound, fed a chunk at a time.
class Blocks {
public:
    explicit Blocks(std::size_t block) : block_(block) {}

    void add(const Signal& left, const Signal& right) {
        // The filters are fed a constant far below hearing, which their high-pass takes out
        // again, so that silence never leaves them working on denormal numbers.
        constexpr double kAwake = 1e-15;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const double l = weighL_(left[i] + kAwake);
            const double r = weighR_(right[i] + kAwake);
            sum_ += l * l + r * r;
            if (++filled_ == block_) {
                levels.push_back(-0.691 + 10.0 * std::log10(std::max(sum_ / block_, 1e-20)));
                sum_ = 0.0;
                filled_ = 0;
            }
        }
    }

    std::vector<double> levels;

private:
    std::size_t block_;
    std::size_t filled_ = 0;
    double sum_ = 0.0;
    loudness::KWeighting weighL_{kRate};
    loudness::KWeighting weighR_{kRate};
};

}  // namespace

ScenePlay playScene(const SceneDefinition& scene, const std::vector<const DataSound*>& layers,
                    double seconds, bool varied, std::uint64_t seed) {
    const auto plays = schedule(scene, layers, seconds, varied, seed);
    const auto total = static_cast<std::size_t>(seconds * kRate);
    const std::size_t chunk = 5 * kRate;
    const DataSound& bed = *layers[0];
    const mixer::Gains bedGains = mixer::gainsFor(scene.volumeLayer == 1 ? scene.volume : 0, 0);
    Blocks mix(kRate / 20), bedAlone(kRate / 20);
    std::vector<Blocks> layerBlocks(layers.size(), Blocks(kRate / 10));
    std::map<std::size_t, std::vector<Signal>> sounding;  // play index -> its samples
    std::size_t next = 0;
    for (std::size_t at = 0; at < total; at += chunk) {
        const std::size_t n = std::min(chunk, total - at);
        Signal bl(n), br(n), ml(n), mr(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (at + i) % bed.frames();
            bl[i] = bedGains.left * bed.channel.front()[j];
            br[i] = bedGains.right * bed.channel.back()[j];
        }
        bedAlone.add(bl, br);
        ml = bl;
        mr = br;
        while (next < plays.size() && plays[next].start < at + n) {
            sounding[next] =
                resampled(*layers[plays[next].layer], plays[next].part, plays[next].rate);
            ++next;
        }
        std::vector<Signal> el(layers.size(), Signal(n, 0.0f)), er = el;
        for (auto it = sounding.begin(); it != sounding.end();) {
            const Play& p = plays[it->first];
            const auto& s = it->second;
            const std::size_t end = std::min(p.end, p.start + s[0].size());
            for (std::size_t f = std::max(at, p.start); f < std::min(end, at + n); ++f) {
                el[p.layer][f - at] += p.gains.left * s[0][f - p.start];
                er[p.layer][f - at] += p.gains.right * s[1][f - p.start];
            }
            it = end <= at + n ? sounding.erase(it) : std::next(it);
        }
        for (std::size_t k = 1; k < layers.size(); ++k) {
            layerBlocks[k].add(el[k], er[k]);
            for (std::size_t i = 0; i < n; ++i) {
                ml[i] += el[k][i];
                mr[i] += er[k][i];
            }
        }
        mix.add(ml, mr);
    }
    ScenePlay result;
    result.mix50 = std::move(mix.levels);
    result.bed50 = std::move(bedAlone.levels);
    for (std::size_t k = 1; k < layers.size(); ++k) {
        result.layer100.push_back(std::move(layerBlocks[k].levels));
    }
    result.plays = static_cast<int>(plays.size());
    return result;
}
