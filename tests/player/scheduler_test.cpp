#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "CoreOnCaptureSink.h"
#include "ProgramFolder.h"
#include "QtTestApp.h"
#include "audio/AudioOutput.h"
#include "audio/DSound.h"
#include "audio/WaveMixer.h"
#include "core/SystemMessage.h"
#include "player/EventVariation.h"

namespace {

// Each layer's file holds one constant level, so the output tells which layer
// sounds and with what pan. The base is kept below the onset threshold.
constexpr double BaseLevel = 1.0 / 1024;
constexpr int EventFrames = 2218;  // not a multiple of the render block
constexpr size_t Block = 256;
constexpr double Threshold = 0.003;

double eventLevel(int layer) {
    return 0.125 * (1 << (layer - 2));
}

QByteArray layerImage(const QString& name, int longLayer2Frames) {
    const int layer = name.right(1).toInt();
    if (layer == 1) {
        return makeWave(44100, BaseLevel, BaseLevel);
    }
    const int frames = layer == 2 && longLayer2Frames ? longLayer2Frames : EventFrames;
    return makeWave(frames, eventLevel(layer), eventLevel(layer));
}

double gain(int volume) {
    return std::pow(10.0, volume / 2000.0);
}

struct Onset {
    double level;  // the louder side
    int pan;
};

class Scheduler : public CoreOnCaptureSink {
protected:
    // The events play as the files hold them unless `varied`.
    void start(int longLayer2Frames = 0,
               std::chrono::microseconds second = std::chrono::milliseconds(3),
               bool varied = false) {
        folder = std::make_unique<ProgramFolder>(
            [=](const QString& name) { return layerImage(name, longLayer2Frames); });
        if (!varied) {
            writeFile(folder->file("Sonvire.INI"), "[sys]\nVariation=Off\n");
        }
        makeCore(folder->path());
        core->setSecondLength(second);
        secondUs = static_cast<int>(second.count());
        QObject::connect(seam().Timer1, &QTimer::timeout, [this] {
            if (seam().Timer1->interval() != 1000) {
                pauses.push_back(seam().Timer1->interval() * 1000 / secondUs);
                bursts.emplace_back();
            }
        });
    }

    // Renders one block and notes every sound that began at its start.
    std::vector<float> render() {
        std::vector<float> out = AudioOutput::instance().renderCapture(Block);
        const double dl = out[0] - last[0];
        const double dr = out[1] - last[1];
        if (std::max(dl, dr) > Threshold) {
            const double hi = std::max(dl, dr);
            const double ratio = std::min(dl, dr) / hi;
            int pan = 0;
            if (ratio < 0.9) {
                pan = dr > dl ? 1000 : (ratio < 0.2 ? -2000 : -1000);
            }
            EXPECT_FALSE(bursts.empty()) << "a sound before the first pause ended";
            if (!bursts.empty()) {
                bursts.back().push_back({hi, pan});
            }
        }
        last = {out[out.size() - 2], out[out.size() - 1]};
        return out;
    }

    void pump() {
        QCoreApplication::processEvents();
        render();
    }

    // Runs until `n` pauses have ended (or a generous limit).
    void runPauses(size_t n) {
        QElapsedTimer limit;
        limit.start();
        while (pauses.size() < n && limit.elapsed() < 60000) {
            pump();
        }
        ASSERT_GE(pauses.size(), n);
    }

    void select(int scene) {
        core->selectScene(static_cast<unsigned>(scene));
        // A worker stopped during a pause leaves Timer1 ticking at that
        // pause's length: those ticks are not the next scene's pauses.
        seam().Timer1->stop();
        pauses.clear();
        bursts.clear();
    }

    void expectSilence(int scaledSeconds) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < std::max(20, scaledSeconds * secondUs / 1000)) {
            QCoreApplication::processEvents();
            for (float s : AudioOutput::instance().renderCapture(Block)) {
                ASSERT_EQ(s, 0.0f);
            }
        }
    }

    std::unique_ptr<ProgramFolder> folder;
    int secondUs = 1000;
    std::vector<int> pauses;
    std::vector<std::vector<Onset>> bursts;
    std::array<float, 2> last{0, 0};
};

}  // namespace

TEST_F(Scheduler, EachScenePlaysItsLayersPausesBurstsAndPans) {
    struct Row {
        int scene;
        int minSecs;
        int maxSecs;
        int burstMax;
        bool pans;
        int layer2Volume;
    };
    const Row rows[] = {{1, 10, 30, 4, true, -2500}, {2, 5, 15, 1, true, -400},
                        {3, 1, 20, 1, false, 0},     {4, 5, 20, 1, true, -1000},
                        {5, 6, 14, 1, true, 0},      {6, 8, 18, 1, true, 0},
                        {7, 12, 27, 1, true, 0}};
    start();
    std::set<int> allPans;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scene);
        select(row.scene);
        core->toggle();
        runPauses(20);
        core->toggle();
        bursts.pop_back();  // the last pause's burst may be cut short by the stop
        size_t largest = 0;
        int lastLayer = 0;
        bool first = true;
        for (size_t i = 0; i < bursts.size(); ++i) {
            EXPECT_GE(pauses[i], row.minSecs);
            EXPECT_LT(pauses[i], row.maxSecs);
            EXPECT_LE(bursts[i].size(), static_cast<size_t>(row.burstMax));
            largest = std::max(largest, bursts[i].size());
            for (const Onset& o : bursts[i]) {
                EXPECT_EQ(o.pan, bursts[i].front().pan) << "one pan per burst";
                allPans.insert(o.pan);
                if (!row.pans) {
                    EXPECT_EQ(o.pan, 0);
                }
                int layer = 2;
                if (row.scene >= 5) {
                    layer = static_cast<int>(std::lround(std::log2(o.level / 0.125))) + 2;
                    EXPECT_NE(layer, lastLayer) << "the same layer twice in a row";
                    if (first) {
                        EXPECT_NE(layer, 4) << "the first event on SoundBuffer4";
                    }
                } else {
                    EXPECT_NEAR(o.level, eventLevel(2) * gain(row.layer2Volume), 0.002);
                }
                lastLayer = layer;
                first = false;
            }
        }
        if (row.burstMax > 1) {
            EXPECT_GT(largest, 1u);
        }
        EXPECT_FALSE(first) << "no event sounded";
    }
    EXPECT_EQ(allPans, (std::set<int>{-2000, -1000, 0, 1000}));
}

TEST_F(Scheduler, SceneEightLoopsTheBaseAloneAndStopStopsIt) {
    start();
    select(8);
    EXPECT_EQ(seam().SoundBuffer1->Volume(), -400);
    core->toggle();
    const std::vector<float> out = render();
    EXPECT_NEAR(out[0], BaseLevel * gain(-400), 1e-4);
    EXPECT_EQ(seam().abfThreadComponent1->Current(), nullptr);
    core->toggle();
    expectSilence(30);
}

TEST_F(Scheduler, StopDuringAPauseSilencesEverythingAtOnce) {
    start();
    core->toggle();
    while (!(seam().Timer1->isActive() && seam().Timer1->interval() != 1000)) {
        pump();
    }
    EXPECT_GT(std::abs(render()[0]), 0.0f);  // the base loops
    core->toggle();
    expectSilence(60);
    EXPECT_TRUE(bursts.empty() || bursts.front().empty());
}

TEST_F(Scheduler, StopWhileWaitingForTheEventLayerReturnsAtOnce) {
    // Nothing is rendered, so the long event never ends and the second burst waits for it.
    start(441000);
    select(2);
    core->toggle();
    // Timer1 repeats, so on a loaded machine its second tick can come before the worker has
    // disarmed it and played: wait for the event itself, not only for the tick count.
    while (pauses.size() < 2 || !seam().SoundBuffer2->IsPlaying()) {
        QCoreApplication::processEvents();
    }
    core->toggle();
    EXPECT_FALSE(seam().SoundBuffer2->IsPlaying());
    expectSilence(30);
}

TEST_F(Scheduler, RandomStartStopAndSelectLeaveNoSoundBehind) {
    start(0, std::chrono::microseconds(200), true);
    std::mt19937 pick(12345);
    for (int i = 0; i < 1500; ++i) {
        switch (pick() % 6) {
            case 0:
                core->toggle();
                break;
            case 1:
                core->play();
                break;
            case 2:
                core->stop();
                break;
            case 3:
                core->selectScene(1 + pick() % 8);
                break;
            default:
                break;
        }
        QCoreApplication::processEvents();
        AudioOutput::instance().renderCapture(Block);
    }
    bursts.emplace_back();  // onsets are not counted here
    core->stop();
    expectSilence(100);
}

// Real time, once: the timer that measures the pauses never ends one early
// (a coarse timer may fire 5 % ahead, half a second of a 10 s pause).
TEST_F(Scheduler, Timer1NeverEndsAPauseEarlyInRealTime) {
    start();
    for (const int ms : {1000, 1500, 2000}) {
        bool ticked = false;
        const QMetaObject::Connection tick =
            QObject::connect(seam().Timer1, &QTimer::timeout, [&ticked] { ticked = true; });
        QElapsedTimer clock;
        clock.start();
        seam().Timer1->start(ms);
        while (!ticked) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        EXPECT_GE(clock.elapsed(), ms);
        QObject::disconnect(tick);
        pauses.clear();
        bursts.clear();
    }
}

TEST(EventVariation, EveryTakeNeverTheSameTwiceInARowWithinTheRanges) {
    EventVariation variation(7);
    std::array<size_t, 2> last{SIZE_MAX, SIZE_MAX};
    std::set<size_t> takes;
    double lowRate = 2, highRate = 0, lowDb = 10, highDb = -10;
    for (int i = 0; i < 400; ++i) {
        const size_t layer = static_cast<size_t>(i % 3 == 0);
        const EventVariation::Draw d = variation.next(layer, 3);
        EXPECT_NE(d.take, last[layer]);
        EXPECT_LT(d.take, 3u);
        last[layer] = d.take;
        takes.insert(d.take);
        lowRate = std::min(lowRate, d.rate), highRate = std::max(highRate, d.rate);
        lowDb = std::min(lowDb, d.levelDb), highDb = std::max(highDb, d.levelDb);
    }
    EXPECT_EQ(takes.size(), 3u);
    EXPECT_GE(lowRate, 0.94);
    EXPECT_LE(highRate, 1.06);
    EXPECT_GT(highRate - lowRate, 0.1);
    EXPECT_GE(lowDb, -3.0);
    EXPECT_LE(highDb, 3.0);
    EXPECT_GT(highDb - lowDb, 5.0);
    // A file of one take plays it every time.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(variation.next(2, 1).take, 0u);
}
