// Reads a raw recording of the sound server's output (signed 16-bit little
// endian, 44100 Hz, stereo, as `parec --raw` writes it) and answers the
// questions the whole-program tests and benchmarks ask of what was heard.
//
//   audio_probe level    FILE FROM TO          RMS level in dBFS of [FROM, TO) seconds
//   audio_probe onset    FILE FROM DB          first time >= FROM whose 10 ms block is above DB
//   audio_probe silence  FILE FROM DB          time after FROM from which every block stays
//                                              below DB
//   audio_probe rise     FILE FROM DB          as onset, to the sample: the first sample of that
//                                              block whose magnitude is above DB
//   audio_probe fall     FILE FROM DB          as silence, to the sample: just after the last
//                                              sample above DB in the loud block before it
//   audio_probe spectrum FILE FROM TO          third-octave band levels, level-normalised, in dB
//   audio_probe distance FILE A0 A1 B0 B1      RMS difference of the spectra of two stretches
//   audio_probe gaps     FILE FROM MS          runs of digital silence at least MS long after FROM
//   audio_probe tone     FILE FROM HZ          the tone at HZ in 100 ms blocks after FROM: the
//                                              blocks where it falls under half its median
//                                              amplitude, all blocks, the longest run of such
//                                              blocks in ms and the median amplitude in dBFS
//                                              ("MISSING TOTAL LONGEST MEDIAN")
//   audio_probe switch   FILE MARK             when, after MARK, the sound turns from what
//                                              played in the second before MARK into what
//                                              plays 1.5 to 2.5 s after it (the end of the
//                                              first 93 ms window nearer the latter)
//   audio_probe starts   FILE MARK SOUND       when, in the 3 s after MARK, SOUND begins to
//                                              play from its first sample: SOUND is a data
//                                              file (16-bit PCM, 44-byte header, the first
//                                              8 bytes of its data never played)
//
// Times are seconds from the start of the file; "none" means no such time.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "tools/loudness/Fft.h"

namespace {

constexpr double Rate = 44100.0;
constexpr std::size_t BlockFrames = 441;  // 10 ms
constexpr double Floor = -200.0;          // the level of digital silence

// One channel-averaged sample per frame, scaled to -1..1.
std::vector<double> readMono(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::vector<double> mono(bytes.size() / 4);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const auto sample = [&](std::size_t at) {
            const auto lo = static_cast<std::uint8_t>(bytes[at]);
            const auto hi = static_cast<std::uint8_t>(bytes[at + 1]);
            return static_cast<std::int16_t>(lo | (hi << 8)) / 32768.0;
        };
        mono[i] = (sample(i * 4) + sample(i * 4 + 2)) / 2.0;
    }
    return mono;
}

std::size_t frameAt(double seconds, std::size_t size) {
    return std::min(size, static_cast<std::size_t>(std::max(0.0, seconds) * Rate));
}

double levelDb(const std::vector<double>& x, std::size_t begin, std::size_t end) {
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i) {
        sum += x[i] * x[i];
    }
    if (end <= begin || sum == 0) {
        return Floor;
    }
    return 10 * std::log10(sum / static_cast<double>(end - begin));
}

// Averaged power spectrum in third-octave bands from 50 Hz to 16 kHz, each in
// dB relative to the mean of all bands, so that loudness does not count.
std::vector<double> spectrum(const std::vector<double>& x, std::size_t begin, std::size_t end) {
    constexpr std::size_t N = 4096;
    std::vector<double> power(N / 2, 0.0);
    for (std::size_t at = begin; at + N <= end; at += N / 2) {
        std::vector<std::complex<double>> a(N);
        for (std::size_t i = 0; i < N; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (N - 1));
            a[i] = x[at + i] * hann;
        }
        listening::fft(a);
        for (std::size_t k = 0; k < N / 2; ++k) {
            power[k] += std::norm(a[k]);
        }
    }
    std::vector<double> bands;
    for (double low = 50; low < 16000; low *= std::pow(2.0, 1.0 / 3)) {
        const double high = low * std::pow(2.0, 1.0 / 3);
        double sum = 1e-20;
        for (std::size_t k = 0; k < N / 2; ++k) {
            const double f = k * Rate / N;
            if (f >= low && f < high) {
                sum += power[k];
            }
        }
        bands.push_back(10 * std::log10(sum));
    }
    double mean = 0;
    for (const double b : bands) {
        mean += b / static_cast<double>(bands.size());
    }
    for (double& b : bands) {
        b -= mean;
    }
    return bands;
}

// The played samples of a data file, one channel-averaged sample per frame.
std::vector<double> readSound(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    const auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<std::uint8_t>(bytes[at]) |
                                     (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
    };
    constexpr std::size_t First = 44 + 8;
    if (bytes.size() <= First || u16(34) != 16) {
        return {};
    }
    const std::size_t channels = u16(22) == 1 ? 1 : 2;
    std::vector<double> mono((bytes.size() - First) / (2 * channels));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        double sum = 0;
        for (std::size_t c = 0; c < channels; ++c) {
            sum += static_cast<std::int16_t>(u16(First + 2 * (channels * i + c))) / 32768.0;
        }
        mono[i] = sum / static_cast<double>(channels);
    }
    return mono;
}

// Where the recording, from `from` on, first matches the sound's first 93 ms
// that sound at all (normalised correlation of at least 0.9, then the best
// match within the next 10 ms), less the silent frames before them: where the
// sound's first frame plays.
bool findStart(const std::vector<double>& x, const std::vector<double>& sound, std::size_t from,
               std::size_t to, std::size_t& start) {
    constexpr std::size_t N = 4096;
    std::size_t k0 = 0;
    while (k0 < sound.size() && std::abs(sound[k0]) < 1e-3) {
        ++k0;
    }
    if (k0 + N > sound.size()) {
        return false;
    }
    double soundPower = 0;
    for (std::size_t i = 0; i < N; ++i) {
        soundPower += sound[k0 + i] * sound[k0 + i];
    }
    const auto match = [&](std::size_t t) {
        double dot = 0;
        double power = 0;
        for (std::size_t i = 0; i < N; ++i) {
            dot += x[t + i] * sound[k0 + i];
            power += x[t + i] * x[t + i];
        }
        return power > 0 ? dot / std::sqrt(power * soundPower) : 0.0;
    };
    const std::size_t last = std::min(to + k0, x.size() - std::min(x.size(), N));
    for (std::size_t t = from + k0; t <= last; ++t) {
        double bestMatch = match(t);
        if (bestMatch >= 0.9) {
            std::size_t best = t;
            for (std::size_t u = t + 1; u <= std::min(last, t + BlockFrames); ++u) {
                if (const double m = match(u); m > bestMatch) {
                    best = u;
                    bestMatch = m;
                }
            }
            start = best - k0;
            return true;
        }
    }
    return false;
}

void printTime(std::size_t frame, bool found) {
    if (found) {
        std::printf("%.3f\n", static_cast<double>(frame) / Rate);
    } else {
        std::printf("none\n");
    }
}

int usage() {
    std::fprintf(stderr,
                 "usage: audio_probe level|onset|silence|rise|fall|spectrum|distance FILE ...\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (argc < (command == "switch" ? 4 : 5)) {
        return usage();
    }
    const std::vector<double> x = readMono(argv[2]);
    const auto arg = [&](int i) { return std::atof(argv[i]); };

    if (command == "level") {
        std::printf("%.1f\n", levelDb(x, frameAt(arg(3), x.size()), frameAt(arg(4), x.size())));
    } else if (command == "onset" || command == "silence" || command == "rise" ||
               command == "fall") {
        const bool rising = command == "onset" || command == "rise";
        const bool exact = command == "rise" || command == "fall";
        const double threshold = arg(4);
        // A block's level above the threshold means one of its samples is above it too.
        const double amplitude = std::pow(10.0, threshold / 20);
        const auto above = [&](std::size_t i) { return std::abs(x[i]) > amplitude; };
        const std::size_t from = frameAt(arg(3), x.size());
        std::size_t found = 0;
        bool any = false;
        for (std::size_t at = from; at + BlockFrames <= x.size(); at += BlockFrames) {
            const bool loud = levelDb(x, at, at + BlockFrames) > threshold;
            if (rising && loud) {
                while (exact && !above(at)) {
                    ++at;
                }
                printTime(at, true);
                return 0;
            }
            if (!rising) {
                if (loud) {
                    any = false;
                } else if (!any) {
                    any = true;
                    found = at;
                }
            }
        }
        if (!rising && any && exact && found > from) {
            while (found > from && !above(found - 1)) {
                --found;
            }
        }
        printTime(found, !rising && any);
    } else if (command == "switch") {
        const double mark = arg(3);
        const auto size = x.size();
        const auto before = spectrum(x, frameAt(mark - 1, size), frameAt(mark, size));
        const auto after = spectrum(x, frameAt(mark + 1.5, size), frameAt(mark + 2.5, size));
        const auto distance = [](const std::vector<double>& a, const std::vector<double>& b) {
            double sum = 0;
            for (std::size_t i = 0; i < a.size(); ++i) {
                sum += (a[i] - b[i]) * (a[i] - b[i]);
            }
            return sum;
        };
        for (std::size_t at = frameAt(mark, size); at + 4096 <= frameAt(mark + 1.5, size);
             at += BlockFrames) {
            const auto now = spectrum(x, at, at + 4096);
            if (distance(now, after) < distance(now, before)) {
                printTime(at + 4096, true);
                return 0;
            }
        }
        printTime(0, false);
    } else if (command == "starts" && argc == 5) {
        const double mark = arg(3);
        std::size_t start = 0;
        const bool found = findStart(x, readSound(argv[4]), frameAt(mark, x.size()),
                                     frameAt(mark + 3, x.size()), start);
        printTime(start, found);
    } else if (command == "gaps") {
        const auto shortest = static_cast<std::size_t>(arg(4) * Rate / 1000);
        std::size_t gaps = 0;
        std::size_t run = 0;
        for (std::size_t i = frameAt(arg(3), x.size()); i < x.size(); ++i) {
            run = x[i] == 0 ? run + 1 : 0;
            if (run == shortest) {
                ++gaps;
            }
        }
        std::printf("%zu\n", gaps);
    } else if (command == "tone") {
        const double hz = arg(4);
        const std::size_t block = static_cast<std::size_t>(Rate / 10);
        std::vector<double> amplitudes;
        for (std::size_t at = frameAt(arg(3), x.size()); at + block <= x.size(); at += block) {
            std::complex<double> sum = 0;
            for (std::size_t i = 0; i < block; ++i) {
                sum += x[at + i] * std::polar(1.0, -2 * std::numbers::pi * hz * i / Rate);
            }
            amplitudes.push_back(2 * std::abs(sum) / block);
        }
        std::vector<double> sorted = amplitudes;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
        std::size_t missing = 0, run = 0, longest = 0;
        for (const double a : amplitudes) {
            run = a < median / 2 ? run + 1 : 0;
            missing += run > 0;
            longest = std::max(longest, run);
        }
        std::printf("%zu %zu %zu %.1f\n", missing, amplitudes.size(), longest * 100,
                    median > 0 ? 20 * std::log10(median) : Floor);
    } else if (command == "spectrum") {
        for (const double b : spectrum(x, frameAt(arg(3), x.size()), frameAt(arg(4), x.size()))) {
            std::printf("%.1f ", b);
        }
        std::printf("\n");
    } else if (command == "distance" && argc == 7) {
        const auto a = spectrum(x, frameAt(arg(3), x.size()), frameAt(arg(4), x.size()));
        const auto b = spectrum(x, frameAt(arg(5), x.size()), frameAt(arg(6), x.size()));
        double sum = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            sum += (a[i] - b[i]) * (a[i] - b[i]);
        }
        std::printf("%.2f\n", std::sqrt(sum / static_cast<double>(a.size())));
    } else {
        return usage();
    }
    return 0;
}
