// Checks the generated sound data files as the program meets them: stored with the filler over
// their tags, loadable once the tags are back, and fit to loop or to fire as events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "audio/Wave.h"
#include "player/HeaderFiller.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

enum class Kind { Loop, Event };

struct Expected {
    const char* name;
    Kind kind;
};

void PrintTo(const Expected& file, std::ostream* out) {
    *out << file.name;
}

// The program's data files, in its checking order.
const Expected kFiles[] = {
    {"A000.001", Kind::Loop},  {"A000.002", Kind::Event}, {"B000.001", Kind::Loop},
    {"B000.002", Kind::Event}, {"C000.001", Kind::Loop},  {"G000.001", Kind::Loop},
    {"G000.002", Kind::Event}, {"G000.003", Kind::Event}, {"G000.004", Kind::Event},
    {"H000.001", Kind::Loop},  {"H000.002", Kind::Event}, {"F000.001", Kind::Loop},
    {"F000.002", Kind::Event}, {"D000.001", Kind::Loop},  {"D000.002", Kind::Event},
    {"D000.003", Kind::Event}, {"D000.004", Kind::Event}, {"E000.001", Kind::Loop},
    {"E000.002", Kind::Event}, {"E000.003", Kind::Event}, {"E000.004", Kind::Event},
};

const fs::path kDataDir = VERDANEL_DATA_DIR;

// A scratch folder of this run alone: other builds may run this test at the same time.
const fs::path& scratch() {
    static const QTemporaryDir dir;
    static const fs::path path = [] {
        if (!dir.isValid()) {
            throw std::runtime_error("no scratch folder");
        }
        return fs::path(dir.path().toStdString());
    }();
    return path;
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    Bytes bytes(fs::exists(path) ? fs::file_size(path) : 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

std::uint32_t le32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t le16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Overwrites the three tag stretches in place, on disk, as the program does around a load.
void writeTags(const fs::path& path, const char* riff, const char* waveFmt, const char* data) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    ASSERT_TRUE(file.is_open());
    file.seekp(0).write(riff, 4);
    file.seekp(8).write(waveFmt, 7);
    file.seekp(36).write(data, 4);
}

std::string filler(std::size_t from, std::size_t count) {
    return std::string(reinterpret_cast<const char*>(HeaderFiller.data()) + from, count);
}

// A layer's view of a loaded wave: its PCM format and the samples it plays, per channel, at
// full scale 1.0.
class LoadedWave : public TWave {
public:
    WAVEFORMATEX format{};
    std::vector<std::vector<double>> channel;
    std::vector<std::int16_t> raw;

    void load(const fs::path& path) {
        LoadFromFile(QString::fromStdString(path.string()));
        GetWaveFormat(format);
        channel.assign(Channels(), {});
        raw.resize(WaveSize() / 2);
        std::memcpy(raw.data(), SampleData(), raw.size() * 2);
        for (std::size_t i = 0; i < raw.size(); ++i) {
            channel[i % Channels()].push_back(raw[i] / 32768.0);
        }
    }
};

double rmsDb(const std::vector<double>& x, std::size_t from, std::size_t count) {
    double sum = 1e-20;
    for (std::size_t i = from; i < from + count; ++i) {
        sum += x[i] * x[i];
    }
    return 10.0 * std::log10(sum / static_cast<double>(count));
}

double peakOf(const std::vector<double>& x, std::size_t from, std::size_t count) {
    double p = 0.0;
    for (std::size_t i = from; i < from + count; ++i) {
        p = std::max(p, std::fabs(x[i]));
    }
    return p;
}

// A data file as stored, as parsed after its tags were put back, and as left on disk after the
// filler went back over them.
struct Loaded {
    Bytes stored;
    std::unique_ptr<LoadedWave> wave = std::make_unique<LoadedWave>();
    bool parsed = false;
    Bytes afterLoad;
};

// Loads as the program does: standard tags back (in place, on a copy), read the image, filler
// back. Each file is loaded once for all the checks.
const Loaded& load(const char* name) {
    static std::map<std::string, Loaded> cache;
    auto [it, fresh] = cache.try_emplace(name);
    Loaded& loaded = it->second;
    if (fresh) {
        loaded.stored = readFile(kDataDir / name);
        const fs::path copy = scratch() / name;
        fs::copy_file(kDataDir / name, copy, fs::copy_options::overwrite_existing);
        writeTags(copy, "RIFF", "WAVEfmt", "data");
        try {
            loaded.wave->load(copy);
            loaded.parsed = loaded.wave->HasWaveData();
        } catch (const Exception& e) {
            ADD_FAILURE() << name << ": " << e.Message().toStdString();
        }
        writeTags(copy, filler(0, 4).c_str(), filler(4, 7).c_str(), filler(11, 4).c_str());
        loaded.afterLoad = readFile(copy);
        fs::remove(copy);
    }
    return loaded;
}

class DataFiles : public ::testing::TestWithParam<Expected> {
protected:
    void SetUp() override {
        const Loaded& loaded = load(GetParam().name);
        ASSERT_GE(loaded.stored.size(), 52u) << GetParam().name;
        ASSERT_TRUE(loaded.parsed) << GetParam().name;
    }

    const Bytes& stored_ = load(GetParam().name).stored;
    const Bytes& afterLoad_ = load(GetParam().name).afterLoad;
    const LoadedWave& wave_ = *load(GetParam().name).wave;
};

TEST_P(DataFiles, HeaderHoldsTheFillerOverTheTagsAndTheCanonicalLayoutElsewhere) {
    const Bytes& b = stored_;
    EXPECT_TRUE(std::equal(HeaderFiller.begin(), HeaderFiller.begin() + 4, b.begin()));
    EXPECT_TRUE(std::equal(HeaderFiller.begin() + 4, HeaderFiller.begin() + 11, b.begin() + 8));
    EXPECT_EQ(b[15], ' ');
    EXPECT_TRUE(std::equal(HeaderFiller.begin() + 11, HeaderFiller.end(), b.begin() + 36));
    EXPECT_EQ(le32(b, 4), b.size() - 8);
    EXPECT_EQ(le32(b, 16), 16u);
    // The data chunk, then at most the chunk that marks an event's takes.
    const std::size_t afterData = 44 + le32(b, 40);
    if (afterData < b.size()) {
        EXPECT_EQ(std::string(b.begin() + afterData, b.begin() + afterData + 4), "cue ");
        EXPECT_EQ(afterData + 8 + le32(b, afterData + 4), b.size());
    } else {
        EXPECT_EQ(afterData, b.size());
    }
    // Putting the tags back and the filler again leaves the file exactly as stored.
    EXPECT_EQ(afterLoad_, stored_);
}

TEST_P(DataFiles, FormatIsPcm16At44100) {
    const WAVEFORMATEX& f = wave_.format;
    EXPECT_EQ(f.nSamplesPerSec, 44100u);
    EXPECT_EQ(f.wBitsPerSample, 16);
    EXPECT_EQ(f.nBlockAlign, f.nChannels * 2);
    EXPECT_EQ(f.nAvgBytesPerSec, 44100u * f.nBlockAlign);
    // The tag the file itself carries (the reader reports PCM whatever it says).
    EXPECT_EQ(le16(stored_, 20), 1);
    const double seconds = static_cast<double>(wave_.channel[0].size()) / 44100.0;
    if (GetParam().kind == Kind::Loop) {
        // Long enough that a night holds few repeats; the heartbeat repeats by nature.
        const double shortest = std::string(GetParam().name) == "C000.001" ? 30.0 : 60.0;
        EXPECT_EQ(f.nChannels, 2);
        EXPECT_THAT(seconds, ::testing::AllOf(::testing::Ge(shortest), ::testing::Le(75.0)));
    } else {
        EXPECT_THAT(f.nChannels, ::testing::AnyOf(1, 2));
        EXPECT_THAT(seconds, ::testing::AllOf(::testing::Ge(0.5), ::testing::Le(60.0)));
    }
}

TEST_P(DataFiles, NoSampleClips) {
    const auto [lo, hi] = std::minmax_element(wave_.raw.begin(), wave_.raw.end());
    EXPECT_GT(*lo, -32767);
    EXPECT_LT(*hi, 32767);
}

TEST_P(DataFiles, LoopsJoinWithoutClickOrLevelJumpAndEventsStartAndEndInSilence) {
    const std::size_t ms = 44;
    for (const auto& x : wave_.channel) {
        const std::size_t n = x.size();
        if (GetParam().kind == Kind::Loop) {
            std::vector<double> steps(n - 1);
            for (std::size_t i = 0; i + 1 < n; ++i) {
                steps[i] = std::fabs(x[i + 1] - x[i]);
            }
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
            const double ordinary = steps[steps.size() * 99 / 100];
            EXPECT_LE(std::fabs(x.front() - x.back()), ordinary);
            EXPECT_NEAR(rmsDb(x, n - 100 * ms, 100 * ms), rmsDb(x, 0, 100 * ms), 1.0);
        } else {
            const double peak = peakOf(x, 0, n);
            EXPECT_LE(std::fabs(x.front()), 1.0 / 32768);
            EXPECT_LE(std::fabs(x.back()), 1.0 / 32768);
            EXPECT_LE(peakOf(x, 0, ms), 0.1 * peak);
            EXPECT_LE(peakOf(x, n - 10 * ms, 10 * ms), 0.1 * peak);
        }
    }
}

// Where an event's takes start, in frames of the played samples (the cue points count from the
// data chunk's start, whose first 8 bytes the reader skips).
std::vector<std::size_t> takeStarts(const Bytes& b, std::size_t channels) {
    std::vector<std::size_t> starts;
    const std::size_t at = 44 + le32(b, 40);
    if (at + 12 > b.size()) {
        return starts;
    }
    for (std::size_t p = 0; p < le32(b, at + 8); ++p) {
        const std::size_t record = at + 12 + 24 * p;
        EXPECT_EQ(le32(b, record), p + 1);
        EXPECT_EQ(le32(b, record + 4), le32(b, record + 20));
        EXPECT_EQ(std::string(b.begin() + record + 8, b.begin() + record + 12), "data");
        starts.push_back(le32(b, record + 20) - 8 / (2 * channels));
    }
    return starts;
}

// Each take begins with its sound, and ends in silence soon after it has died away: a take
// played alone is that sound, no more.
TEST_P(DataFiles, EveryEventHoldsTakesEachStartingWithItsSoundAndEndingSoonAfter) {
    if (GetParam().kind == Kind::Loop) {
        return;
    }
    const auto& x = wave_.channel[0];
    auto starts = takeStarts(stored_, wave_.channel.size());
    ASSERT_GE(starts.size(), 4u);
    EXPECT_EQ(starts.front(), 0u);
    EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
    starts.push_back(x.size());
    const std::size_t ms = 44;
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const std::size_t from = starts[k], length = starts[k + 1] - from;
        const double loudest = peakOf(x, from, length);
        EXPECT_GE(peakOf(x, from, 100 * ms), 0.01 * loudest) << "take " << k + 1;
        EXPECT_LE(peakOf(x, starts[k + 1] - 10 * ms, 10 * ms), 0.01 * loudest) << "take " << k + 1;
        // At most 0.3 s of silence after the sound.
        EXPECT_GE(peakOf(x, starts[k + 1] - 300 * ms, 300 * ms), 1e-4 * loudest)
            << "take " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(All, DataFiles, ::testing::ValuesIn(kFiles), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

// The share of a sound's energy above `hz` (fourth-order Butterworth high-pass).
double shareAbove(const std::vector<double>& x, double hz) {
    struct Section {
        double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
        double operator()(double v) {
            const double y = b0 * v + z1;
            z1 = b1 * v - a1 * y + z2;
            z2 = b2 * v - a2 * y;
            return y;
        }
    };
    const auto highpass = [hz](double q) {
        const double w = 2 * M_PI * hz / 44100, c = std::cos(w), al = std::sin(w) / (2 * q);
        const double a0 = 1 + al;
        return Section{(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0,
                       (1 - al) / a0};
    };
    Section first = highpass(0.5412), second = highpass(1.3066);
    double above = 0, all = 1e-20;
    for (const double v : x) {
        const double y = second(first(v));
        above += y * y;
        all += v * v;
    }
    return above / all;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    double ab = 0, aa = 1e-20, bb = 1e-20;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

// Sounds that small speakers, which give little below 150 Hz, must still carry.
TEST(DataSet, ThunderHasAThirdOfItsEnergyAbove150Hz) {
    for (const char* name : {"G000.002", "G000.003", "G000.004"}) {
        EXPECT_GE(shareAbove(load(name).wave->channel[0], 150), 0.3) << name;
    }
}

// Water and rain hiss up to the top of hearing; no bed is a mono sound in two channels.
TEST(DataSet, WaterReachesTheHighestOctaveAndEveryBedIsStereo) {
    for (const char* name : {"A000.001", "B000.001", "F000.001", "G000.001", "H000.001"}) {
        EXPECT_GE(10 * std::log10(shareAbove(load(name).wave->channel[0], 12000)), -30.0) << name;
    }
    for (const auto& file : kFiles) {
        if (file.kind == Kind::Loop) {
            const auto& channels = load(file.name).wave->channel;
            EXPECT_LE(correlation(channels[0], channels[1]), 0.8) << file.name;
        }
    }
}

// Their loudness as the program plays them is checked by sound_levels_check.
TEST(DataSet, TheFolderStaysUnder120Megabytes) {
    std::uintmax_t total = 0;
    for (const auto& file : kFiles) {
        total += fs::file_size(kDataDir / file.name);
    }
    EXPECT_LE(total, 120u * 1000 * 1000);
}

TEST(DataSet, GeneratorWritesTheSameBytesAgain) {
    const fs::path again = scratch() / "again";
    const std::string command =
        std::string("'") + VERDANEL_DATAGEN + "' '" + again.string() + "' A000.002 C000.001";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : {"A000.002", "C000.001"}) {
        EXPECT_EQ(readFile(again / name), readFile(kDataDir / name)) << name;
    }
    EXPECT_FALSE(fs::exists(again / "B000.001"));
    fs::remove_all(again);
}

}  // namespace
