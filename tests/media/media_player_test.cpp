#include <gtest/gtest.h>

#include "MediaTestFiles.h"
#include "audio/AudioOutput.h"
#include "media/MediaPlayer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sndfile.h>

#include <cmath>
#include <functional>
#include <thread>

using namespace mediatest;

namespace {

constexpr size_t kBlock = 512;

std::vector<float> samplesOf(const QString& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.toUtf8().constData(), SFM_READ, &info);
    std::vector<float> samples(size_t(info.frames) * 2);
    sf_readf_float(f, samples.data(), info.frames);
    sf_close(f);
    return samples;
}

std::vector<float> operator+(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Player : public ::testing::Test {
protected:
    Player() {
        AudioOutput::instance().useCaptureSink(true);
        QObject::connect(&player, &TMediaPlayer::notified, [this] { ++notices; });
    }

    QString wav(const char* name, double seconds, double hz) {
        const QString path = dir.filePath(name);
        writeSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, seconds, hz);
        return path;
    }

    void start(const QString& path) {
        player.setFileName(path);
        player.Open();
        player.setNotify(true);
        player.Play();
    }

    // Plays out what the decoder has queued, block by block, as the output
    // would, until `done`; waits for the decoder rather than hearing gaps.
    void listenUntil(const std::function<bool()>& done) {
        while (!done()) {
            QCoreApplication::processEvents();
            if (player.QueuedFrames() >= kBlock) {
                const auto block = AudioOutput::instance().renderCapture(kBlock);
                heard.insert(heard.end(), block.begin(), block.end());
            } else {
                std::this_thread::yield();
            }
        }
    }

    // Plays out the tail still queued after the last notice.
    void listenToTheEnd() {
        const auto tail = AudioOutput::instance().renderCapture(player.QueuedFrames());
        heard.insert(heard.end(), tail.begin(), tail.end());
    }

    int argc = 1;
    char name[8] = "test";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    TMediaPlayer player;
    int notices = 0;
    std::vector<float> heard;
};

TEST_F(Player, PlaysAWavFromItsFirstToItsLastSampleThenNotifies) {
    const QString a = wav("a.wav", 0.5, 441);
    start(a);
    EXPECT_EQ(player.Mode(), TMPModes::mpPlaying);
    EXPECT_EQ(player.Length(), 500);
    listenUntil([&] { return notices > 0; });
    EXPECT_EQ(player.Mode(), TMPModes::mpStopped);
    EXPECT_EQ(player.Position(), player.Length());
    listenToTheEnd();
    EXPECT_EQ(heard, samplesOf(a));
    QCoreApplication::processEvents();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(player.NotifyValue(), TMPNotifyValues::nvSuccessful);
}

TEST_F(Player, TheNextFileFollowsWithoutAGap) {
    const QString a = wav("a.wav", 0.4, 441);
    const QString b = wav("b.wav", 0.3, 882);
    QObject::connect(&player, &TMediaPlayer::notified, [&] {
        if (notices == 1) {
            player.Stop();
            player.Close();
            start(b);
        }
    });
    start(a);
    listenUntil([&] { return notices == 2; });
    listenToTheEnd();
    EXPECT_EQ(heard, samplesOf(a) + samplesOf(b));
}

TEST_F(Player, StopCutsThePlayShortAndItsNoticeFollows) {
    start(wav("long.wav", 3.0, 441));
    listenUntil([&] { return heard.size() >= 2 * 44100 / 5; });
    player.setNotify(false);
    player.Stop();
    EXPECT_EQ(player.Mode(), TMPModes::mpStopped);
    EXPECT_GE(player.Position(), 200);
    EXPECT_LT(player.Position(), 3000);
    EXPECT_EQ(notices, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(player.NotifyValue(), TMPNotifyValues::nvAborted);
    // Nothing of the cut play sounds any more.
    EXPECT_EQ(player.QueuedFrames(), 0u);
    for (float s : AudioOutput::instance().renderCapture(4096)) {
        ASSERT_EQ(s, 0.0f);
    }
    player.Close();
    EXPECT_EQ(player.Mode(), TMPModes::mpNotReady);
    QCoreApplication::processEvents();
    EXPECT_EQ(notices, 1);
}

TEST_F(Player, StopAfterThePlayHasEndedSilencesItsQueuedTail) {
    start(wav("a.wav", 0.5, 441));
    listenUntil([&] { return notices > 0; });
    ASSERT_GT(player.QueuedFrames(), 0u);
    player.setNotify(false);
    player.Stop();
    player.Close();
    QCoreApplication::processEvents();
    EXPECT_EQ(player.QueuedFrames(), 0u);
    for (float s : AudioOutput::instance().renderCapture(4096)) {
        ASSERT_EQ(s, 0.0f);
    }
    EXPECT_EQ(notices, 1);
}

TEST_F(Player, PlaysMidiWithTheSoundFont) {
    const QString tune = dir.filePath("tune.mid");
    writeFile(tune, midiFile(2, 250000));
    start(tune);
    EXPECT_EQ(player.Length(), 500);
    listenUntil([&] { return notices > 0; });
    listenToTheEnd();
    float peak = 0;
    for (float s : heard) {
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.01f);
    EXPECT_GE(heard.size(), size_t(2 * 44100 / 2));
}

TEST_F(Player, WithoutNotifyAPlayEndsSilently) {
    player.setFileName(wav("a.wav", 0.2, 441));
    player.Open();
    player.setNotify(false);
    player.Play();
    listenUntil([&] { return player.Mode() == TMPModes::mpStopped; });
    QCoreApplication::processEvents();
    EXPECT_EQ(notices, 0);
}

TEST_F(Player, AFileThatCannotBeOpenedLeavesThePlayerClosed) {
    player.setFileName(dir.filePath("gone.mp3"));
    EXPECT_THROW(player.Open(), EMCIDeviceError);
    EXPECT_EQ(player.Mode(), TMPModes::mpNotReady);
    EXPECT_THROW(player.Play(), EMCIDeviceError);
    player.setFileName(dir.filePath("tune.mid"));
    writeFile(player.FileName(), midiFile(1));
    player.setSoundFont(dir.filePath("none.sf2"));
    try {
        player.Open();
        FAIL();
    } catch (const EMCIDeviceError& e) {
        EXPECT_TRUE(e.Message().contains("tune.mid")) << e.what();
        EXPECT_TRUE(e.Message().contains("SoundFont")) << e.what();
    }
    EXPECT_EQ(player.Mode(), TMPModes::mpNotReady);
}

}  // namespace
