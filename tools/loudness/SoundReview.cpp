// Listens to the scenes as a careful listener would, on the data files as the program plays them,
// and checks what gives a synthetic soundscape away:
//
// - every pair of beds at least 4 dB RMS apart in their level-normalised third-octave spectra
//   (100 Hz-10 kHz);
// - the rain and storm beds made of drops: the 2-8 kHz band's kurtosis at least 5, at least 10
//   drop transients a second;
// - no event more than 20 dB above its bed in a third-octave band from 10 kHz up (thunder aside),
//   buzzes fluttering at least 10 dB, no onset switched on (thunder aside);
// - no loop landmark: every 0.25 s of a bed has a look-alike at least 3 s away within twice the
//   loop's median distance, no trough over 3 s of the 2-8 kHz band 15 dB under its 95th
//   percentile, no chorus stopping at once;
// - no startle over 10 minutes of each scene with events, as the scheduler plays it: the 50 ms
//   K-weighted level rises at most 10 dB in 100 ms, and its 400 ms level stands at most 6 dB
//   (the storm 8 dB) over the bed's median 50 ms level;
// - each event layer audible (within 15 dB of the bed's median) at most 20 % of that time, and
//   the takes of a file each with its own contour (at least 1 semitone RMS apart);
// - the heartbeat: at least 64 beats a loop, at most 2 LU lost under a 150 Hz high-pass.
//
// usage: sound_review <program folder>
// Prints every figure; exits 1 when a check fails.
#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DataSound.h"
#include "Listening.h"
#include "Loudness.h"
#include "ScenePlay.h"
#include "audio/Voice.h"
#include "player/SceneCatalogue.h"

namespace {

using listening::Signal;

// Events played as the program plays them by default: each play one take at random, its rate
// and level varied.
constexpr bool kVariedPlays = true;
constexpr double kSceneSeconds = 600.0;

bool ok = true;

void check(bool pass, const std::string& what) {
    if (pass) {
        return;
    }
    std::printf("  FAILED: %s\n", what.c_str());
    ok = false;
}

std::string fileName(const char* path) {
    return std::string(path).substr(5);
}

bool isThunder(const char* path) {
    return fileName(path).starts_with("G000.00") && fileName(path) != "G000.001";
}

// Buzzing insects: their level flutters as their wings or tymbals do.
bool isBuzz(const char* path) {
    const std::string name = fileName(path);
    return name == "E000.004" || name == "D000.004";
}

int16_t layerVolume(const SceneDefinition& scene, std::size_t layer) {
    return scene.volumeLayer == static_cast<int>(layer) + 1 ? scene.volume : 0;
}

Signal scaled(const Signal& x, float gain) {
    Signal out(x);
    for (auto& s : out) {
        s *= gain;
    }
    return out;
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double powerMeanDb(const std::vector<double>& levels, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i) {
        sum += std::pow(10.0, levels[i] / 10.0);
    }
    return 10.0 * std::log10(sum / static_cast<double>(count));
}

struct Library {
    QString programDir;
    std::map<std::string, DataSound> sounds;

    const DataSound& operator()(const char* path) {
        auto it = sounds.find(path);
        if (it == sounds.end()) {
            it = sounds.emplace(path, loadDataSound(programDir, path)).first;
        }
        return it->second;
    }
};

// The base layer as played: each channel at its layer volume.
struct PlayedBed {
    Signal left, right, mid;
};

PlayedBed playedBed(Library& data, const SceneDefinition& scene) {
    const DataSound& bed = data(scene.files[0]);
    const auto gains = mixer::gainsFor(layerVolume(scene, 0), 0);
    PlayedBed out{
        scaled(bed.channel.front(), gains.left), scaled(bed.channel.back(), gains.right), {}};
    out.mid = out.left;
    for (std::size_t i = 0; i < out.mid.size(); ++i) {
        out.mid[i] = 0.5f * (out.left[i] + out.right[i]);
    }
    return out;
}

void bedSpectra(const std::vector<PlayedBed>& beds) {
    std::printf(
        "\nbed spectra: RMS distance (dB) of level-normalised third octaves, 100 Hz-10 kHz "
        "(at least 4)\n");
    std::vector<std::vector<double>> spectra;
    for (const auto& bed : beds) {
        spectra.push_back(listening::thirdOctaveLevels(bed.mid, 100.0, 10000.0));
    }
    for (std::size_t a = 0; a < beds.size(); ++a) {
        std::printf("  %-20s", SceneCatalogue[a].title);
        for (std::size_t b = 0; b < beds.size(); ++b) {
            std::printf(b == a ? "     -" : " %5.1f",
                        listening::shapeDistance(spectra[a], spectra[b]));
        }
        std::printf("\n");
    }
    std::printf("  shapes, 100 Hz to 10 kHz in third octaves, dB from each bed's mean:\n");
    for (std::size_t a = 0; a < beds.size(); ++a) {
        const auto& levels = spectra[a];
        const double mean = std::accumulate(levels.begin(), levels.end(), 0.0) / levels.size();
        std::printf("  %-20s", SceneCatalogue[a].title);
        for (const double l : levels) {
            std::printf(" %3.0f", l - mean);
        }
        std::printf("\n");
    }
    for (std::size_t a = 0; a < beds.size(); ++a) {
        for (std::size_t b = a + 1; b < beds.size(); ++b) {
            check(listening::shapeDistance(spectra[a], spectra[b]) >= 4.0,
                  std::string(SceneCatalogue[a].title) + " and " + SceneCatalogue[b].title +
                      " sound alike");
        }
    }
}

void drops(const std::vector<PlayedBed>& beds) {
    std::printf("\nrain made of drops, 2-8 kHz (kurtosis at least 5, transients at least 10/s)\n");
    for (const std::size_t scene : {4u, 6u}) {
        const Signal b = listening::band(beds[scene - 1].mid, 2000.0, 8000.0);
        const double k = listening::kurtosis(b);
        const double t = listening::transientsPerSecond(b);
        std::printf("  %-20s kurtosis %5.1f  transients %5.1f/s\n", SceneCatalogue[scene - 1].title,
                    k, t);
        check(k >= 5.0 && t >= 10.0, std::string(SceneCatalogue[scene - 1].title) + " is a hiss");
    }
}

void landmarks(const std::vector<PlayedBed>& beds) {
    std::printf(
        "\nloop landmarks: worst frame's look-alike (x median, at most 2), longest 2-8 kHz "
        "trough 15 dB down (s, at most 3), hardest gap in the night's chorus (dB, at most 6)\n");
    for (std::size_t s = 0; s < beds.size(); ++s) {
        const SceneDefinition& scene = SceneCatalogue[s];
        const auto mark = listening::loopLandmark(beds[s].mid);
        const Signal high = listening::band(beds[s].mid, 2000.0, 8000.0);
        const bool heart = s == 7;
        const double trough = heart ? 0.0 : listening::longestTrough(high, 15.0);
        const bool chorus = s == 6;
        const double gap = chorus ? listening::hardestGap(high) : 0.0;
        std::printf("  %-20s %5.2f at %5.2f s  trough %5.2f s  gap %5.1f dB\n", scene.title,
                    mark.ratio, mark.atSeconds, trough, gap);
        check(mark.ratio <= 2.0, std::string(scene.title) + " has a landmark");
        check(trough <= 3.0, std::string(scene.title) + " has a trough");
        check(gap <= 6.0, std::string(scene.title) + "'s chorus stops at once");
    }
}

void events(Library& data, const std::vector<PlayedBed>& beds) {
    std::printf(
        "\nevents, take by take: high bands over the bed (dB, at most 20 from 10 kHz), "
        "steepest onset (dB/ms, at most 15), flutter of buzzes (dB, at least 10), "
        "nearest other take's contour (semitones, at least 1)\n");
    for (std::size_t s = 0; s < 7; ++s) {
        const SceneDefinition& scene = SceneCatalogue[s];
        for (std::size_t layer = 1; layer < 4 && scene.files[layer]; ++layer) {
            const char* path = scene.files[layer];
            const DataSound& sound = data(path);
            const float gain = mixer::gainsFor(layerVolume(scene, layer), 0).left;
            std::vector<std::vector<double>> contours;
            for (std::size_t k = 0; k < sound.takes.size(); ++k) {
                contours.push_back(listening::contour(sound.take(k, 0)));
            }
            for (std::size_t k = 0; k < sound.takes.size(); ++k) {
                const Signal take = scaled(sound.take(k, 0), gain);
                const double excess = listening::highBandExcess(take, beds[s].left, 10000.0);
                const double onset = listening::steepestOnset(take);
                const double flutter = isBuzz(path) ? listening::flutterDepth(take) : 0.0;
                double nearest = 99.0;
                for (std::size_t j = 0; j < contours.size(); ++j) {
                    if (j != k) {
                        nearest =
                            std::min(nearest, listening::contourDistance(contours[k], contours[j]));
                    }
                }
                std::printf(
                    "  %-9s take %zu %5.1fs  high %+6.1f  onset %5.1f  flutter %5.1f  "
                    "contour %5.2f\n",
                    fileName(path).c_str(), k + 1,
                    static_cast<double>(take.size()) / listening::kRate, excess, onset, flutter,
                    sound.takes.size() > 1 ? nearest : 0.0);
                const std::string what = fileName(path) + " take " + std::to_string(k + 1);
                if (!isThunder(path)) {
                    check(excess <= 20.0, what + " stands out of its bed in the highest bands");
                    check(onset <= 15.0, what + " is switched on");
                }
                if (isBuzz(path)) {
                    check(flutter >= 10.0, what + " is a steady hiss, not a buzz");
                }
                if (sound.takes.size() > 1) {
                    check(nearest >= 1.0, what + " is a copy of another take");
                }
            }
        }
    }
}

// The steepest rise of 50 ms levels in 100 ms, and the highest 400 ms over `bedMedian`.
std::pair<double, double> startle(const std::vector<double>& levels, double bedMedian) {
    double rise = 0.0, stand = -99.0;
    for (std::size_t i = 2; i < levels.size(); ++i) {
        rise = std::max(rise, levels[i] - levels[i - 2]);
    }
    for (std::size_t i = 0; i + 8 <= levels.size(); ++i) {
        stand = std::max(stand, powerMeanDb(levels, i, 8) - bedMedian);
    }
    return {rise, stand};
}

void scenes(Library& data) {
    std::printf(
        "\n%.0f minutes of each scene as the scheduler plays it: steepest rise (dB in "
        "100 ms, at most 10), highest 400 ms over the bed's median (dB, at most 6, storm "
        "8), share of time each event layer is heard (at most 20 %%)\n",
        kSceneSeconds / 60.0);
    for (std::size_t s = 0; s < 7; ++s) {
        const SceneDefinition& scene = SceneCatalogue[s];
        std::vector<const DataSound*> layers;
        for (std::size_t layer = 0; layer < 4 && scene.files[layer]; ++layer) {
            layers.push_back(&data(scene.files[layer]));
        }
        const ScenePlay play = playScene(scene, layers, kSceneSeconds, kVariedPlays, 0x5eed + s);
        const double bedMedian = median(play.bed50);
        const auto [rise, stand] = startle(play.mix50, bedMedian);
        const auto [bedRise, bedStand] = startle(play.bed50, bedMedian);
        const double allowed = s == 5 ? 8.0 : 6.0;
        std::printf("  %-20s %3d plays  rise %5.1f (bed %4.1f)  over bed %5.1f (bed %4.1f)  heard",
                    scene.title, play.plays, rise, bedRise, stand, bedStand);
        check(rise <= 10.0, std::string(scene.title) + " startles: its level jumps");
        check(stand <= allowed, std::string(scene.title) + " startles: it stands over its bed");
        for (std::size_t k = 0; k < play.layer100.size(); ++k) {
            const auto& levels = play.layer100[k];
            const auto heard = std::count_if(levels.begin(), levels.end(),
                                             [&](double l) { return l >= bedMedian - 15.0; });
            const double share = static_cast<double>(heard) / static_cast<double>(levels.size());
            std::printf(" %s %4.1f %%", fileName(scene.files[k + 1]).c_str(), 100.0 * share);
            check(share <= 0.2, fileName(scene.files[k + 1]) + " sounds too much of the time");
        }
        std::printf("\n");
    }
}

void heartbeat(const PlayedBed& bed) {
    const int count = listening::beats(bed.mid);
    const double full = loudness::measure({bed.left, bed.right}, listening::kRate, true).integrated;
    const double thin = loudness::measure({listening::band(bed.left, 150.0, 0.0),
                                           listening::band(bed.right, 150.0, 0.0)},
                                          listening::kRate, true)
                            .integrated;
    std::printf(
        "\nheartbeat: %d beats a loop (at least 64), %.1f LU lost under a 150 Hz high-pass "
        "(at most 2)\n",
        count, full - thin);
    check(count >= 64, "the heartbeat's loop is short");
    check(full - thin <= 2.0, "the heartbeat is mostly sub-bass");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_review <program folder>\n");
        return 2;
    }
    Library data{QString::fromLocal8Bit(argv[1]), {}};
    try {
        std::vector<PlayedBed> beds;
        for (const SceneDefinition& scene : SceneCatalogue) {
            beds.push_back(playedBed(data, scene));
        }
        bedSpectra(beds);
        drops(beds);
        landmarks(beds);
        events(data, beds);
        scenes(data);
        heartbeat(beds[7]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sound_review: %s\n", e.what());
        return 1;
    }
    std::printf("\nreview: %s\n", ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}
