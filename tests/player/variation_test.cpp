#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "CueChunk.h"
#include "ProgramFolder.h"
#include "QtTestApp.h"
#include "SinkRecorder.h"
#include "audio/DSound.h"
#include "core/SystemMessage.h"
#include "player/PlayerCore.h"

// From outside: scene 3 fires a tone file as its event, through the output
// into a private PulseAudio server; its null sink's monitor, recorded with
// parec, tells the pitch and the level of every play.
namespace {

constexpr int kRate = 44100;
constexpr double kToneHz = 1000;
constexpr int kToneFrames = kRate / 5;
constexpr int kSilentFrames = kRate / 10;  // after the tone, so that plays stand apart

// Two takes, each the tone and then silence, marked by cue points after the
// data: the event file goes through the stored form's filler with them.
QByteArray twoTakes() {
    std::vector<std::int16_t> stereo;
    for (int i = 0; i < 2 * (kToneFrames + kSilentFrames); ++i) {
        const int at = i % (kToneFrames + kSilentFrames);
        const double v = at < kToneFrames ? 0.5 * std::sin(2 * M_PI * kToneHz * at / kRate) : 0;
        const auto s = static_cast<std::int16_t>(std::lround(v * 32767));
        stereo.push_back(s);
        stereo.push_back(s);
    }
    return withCues(waveOf(stereo), {0, kToneFrames + kSilentFrames});
}

struct Play {
    double hz;
    double levelDb;
};

// Pitch from the zero crossings and level from the RMS of the middle of
// each stretch of sound in one channel.
std::vector<Play> playsIn(const std::vector<float>& samples) {
    constexpr size_t kFrame = kRate / 100;
    double loudest = 0;
    std::vector<double> frameRms;
    for (size_t at = 0; at + kFrame <= samples.size(); at += kFrame) {
        double sum = 0;
        for (size_t i = at; i < at + kFrame; ++i)
            sum += samples[i] * samples[i];
        frameRms.push_back(std::sqrt(sum / kFrame));
        loudest = std::max(loudest, frameRms.back());
    }
    std::vector<Play> plays;
    for (size_t f = 0; f < frameRms.size();) {
        if (frameRms[f] < loudest / 10) {
            ++f;
            continue;
        }
        size_t end = f;
        while (end < frameRms.size() && frameRms[end] >= loudest / 10)
            ++end;
        // The middle, 20 ms in from either edge; a stretch cut by the
        // recording's ends is too short and left out.
        const size_t from = (f + 2) * kFrame, to = end * kFrame - 2 * kFrame;
        f = end;
        if (to <= from + kRate / 10 || end == frameRms.size())
            continue;
        double first = -1, last = -1, sum = 0;
        int crossings = 0;
        for (size_t i = from; i < to; ++i) {
            sum += samples[i] * samples[i];
            if (samples[i] <= 0 && samples[i + 1] > 0) {
                const double t =
                    static_cast<double>(i) + samples[i] / (samples[i] - samples[i + 1]);
                first = first < 0 ? t : first;
                last = t;
                ++crossings;
            }
        }
        plays.push_back({(crossings - 1) * kRate / (last - first),
                         20 * std::log10(std::sqrt(sum / static_cast<double>(to - from)))});
    }
    return plays;
}

class Variation : public ::testing::Test {
protected:
    void SetUp() override {
        LoadDirectSoundLibrary();
        setSystemMessageHandler(
            [this](const QString&, const QString& text, MessageIcon) { errors << text; });
    }
    void TearDown() override {
        setSystemMessageHandler(nullptr);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    }

    // What the sink heard of scene 3's events over about two minutes of its
    // scheduler's time (a second of it lasts 50 ms), at least `wanted` plays.
    std::vector<Play> record(const char* settings, size_t wanted) {
        ProgramFolder folder([](const QString& name) {
            return name.endsWith(QLatin1String("B000.002")) ? twoTakes() : makeWave(4410, 0, 0);
        });
        writeFile(folder.file("Sonvire.INI"), settings);
        PlayerCore core(folder.path());
        core.startUp();
        core.setSecondLength(std::chrono::milliseconds(50));
        Recorder parec;
        EXPECT_TRUE(parec.started());
        core.toggle();
        std::vector<float> left;
        std::vector<Play> plays;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline &&
               (left.size() < 120 * kRate / 20 || plays.size() < wanted)) {
            QCoreApplication::processEvents();
            const QByteArray chunk = parec.read(20);
            const auto* s = reinterpret_cast<const std::int16_t*>(chunk.constData());
            for (qsizetype i = 0; i + 1 < chunk.size() / 2; i += 2)
                left.push_back(s[i] / 32768.0f);
            if (!chunk.isEmpty())
                plays = playsIn(left);
        }
        core.toggle();
        return plays;
    }

    QStringList errors;
};

}  // namespace

TEST_F(Variation, EveryPlayOfAnEventSoundsDifferent) {
    const std::vector<Play> plays = record("[sys]\nSelection=3\nMusic=Off\n", 12);
    ASSERT_GE(plays.size(), 12u);
    double low = plays[0].levelDb, high = low;
    std::vector<double> pitches;
    for (const Play& p : plays) {
        EXPECT_NEAR(p.hz, kToneHz, kToneHz * 0.061);
        low = std::min(low, p.levelDb);
        high = std::max(high, p.levelDb);
        if (std::none_of(pitches.begin(), pitches.end(),
                         [&](double hz) { return std::abs(hz - p.hz) < 3; }))
            pitches.push_back(p.hz);
    }
    EXPECT_GE(pitches.size(), 4u) << "different pitches";
    EXPECT_GT(high - low, 1.0) << "different levels";
    EXPECT_LE(high - low, 6.1);
}

TEST_F(Variation, OffEveryPlayIsTheFileAsItIs) {
    const std::vector<Play> plays = record("[sys]\nSelection=3\nMusic=Off\nVariation=Off\n", 6);
    ASSERT_GE(plays.size(), 6u);
    for (const Play& p : plays) {
        EXPECT_NEAR(p.hz, kToneHz, 0.5);
        EXPECT_NEAR(p.levelDb, plays[0].levelDb, 0.1);
    }
}
