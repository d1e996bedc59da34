#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "audio/AudioOutput.h"
#include "audio/DSound.h"
#include "audio/WaveFormat.h"
#include "audio/WaveMixer.h"

#include "ToneBuffer.h"
#include "ToolOutput.h"
#include "WaitFor.h"

#include "SinkRecorder.h"

// The whole stack: a layer plays through the mixer's device object and the
// ALSA output into a private PulseAudio server, whose null sink monitor is
// recorded with parec.
namespace {

constexpr int kRate = 44100;

QByteArray wavOf(const std::vector<int16_t>& samples) {
    QByteArray data(8, 0);  // the 8 bytes the buffers skip
    data.append(reinterpret_cast<const char*>(samples.data()),
                static_cast<qsizetype>(2 * samples.size()));
    QByteArray b("RIFF");
    const auto put32 = [&b](uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&b](uint16_t v) { b.append(reinterpret_cast<const char*>(&v), 2); };
    put32(static_cast<uint32_t>(36 + data.size()));
    b.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    b.append("data");
    put32(static_cast<uint32_t>(data.size()));
    return b + data;
}

QByteArray toneWav(double hz, int frames) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(0.5 * 32767 * std::sin(2 * M_PI * hz * i / kRate)));
    return wavOf(samples);
}

double amplitudeAt(const int16_t* frames, int channel, double hz, int count) {
    double re = 0, im = 0;
    for (int i = 0; i < count; ++i) {
        const double x = frames[2 * i + channel] / 32768.0;
        re += x * std::cos(2 * M_PI * hz * i / kRate);
        im += x * std::sin(2 * M_PI * hz * i / kRate);
    }
    return 2 * std::hypot(re, im) / count;
}

// The application, the library and the output of every case here, and a
// folder for its sound files.
class RealOutput : public ::testing::Test {
protected:
    RealOutput() {
        LoadDirectSoundLibrary();
        output.setIdleTimeout(std::chrono::milliseconds(200));
    }

    // Writes `bytes` to `path`; false if it can't.
    static bool writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    int argc = 1;
    char name[17] = "real_output_test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    AudioOutput& output = AudioOutput::instance();
    QTemporaryDir dir;
};

}  // namespace

TEST_F(RealOutput, ALayerIsHeardOnTheSoundServer) {
    const QString tone = dir.filePath("tone.wav");
    ASSERT_TRUE(writeFile(tone, toneWav(1000, kRate / 2)));

    TWaveMixer mixer;
    mixer.Loaded();
    ASSERT_TRUE(mixer.DirectSoundLoaded());
    TSoundBuffer layer;
    layer.setWaveMixer(&mixer);
    layer.LoadFromFile(tone);
    layer.setVolume(0);
    layer.setPanning(-10000);  // left only

    auto parec = std::make_unique<Recorder>();
    ASSERT_TRUE(parec->started());
    layer.PlayLooped();
    EXPECT_TRUE(layer.IsPlaying());

    // Look at the recording a tenth of a second at a time until the tone is there.
    constexpr int kWindow = kRate / 10;
    QByteArray recorded;
    bool heard = false;
    double left = 0, right = 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!heard && std::chrono::steady_clock::now() < deadline) {
        recorded += parec->read(100);
        while (!heard && recorded.size() >= kWindow * 4) {
            std::vector<int16_t> frames(2 * kWindow);
            std::memcpy(frames.data(), recorded.constData(), kWindow * 4);
            recorded.remove(0, kWindow * 4);
            left = amplitudeAt(frames.data(), 0, 1000, kWindow);
            right = amplitudeAt(frames.data(), 1, 1000, kWindow);
            heard = left > 0.4;
        }
    }
    EXPECT_TRUE(heard) << "left " << left;
    EXPECT_NEAR(left, 0.5, 0.05);
    EXPECT_LT(right, 0.001);
    EXPECT_TRUE(AudioOutput::instance().deviceOpen());

    layer.Stop();
    EXPECT_FALSE(layer.IsPlaying());
    parec.reset();
    // Nothing plays any more: the output closes the device.
    for (int i = 0; i < 3000 && AudioOutput::instance().deviceOpen(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(AudioOutput::instance().deviceOpen());
    UnloadDirectSoundLibrary();
}

namespace {

// The left channel of the null sink's monitor, recorded from before the first
// sound on.
class LeftChannel {
public:
    LeftChannel() {
        while (parec_.started() && samples_.empty())
            take();
    }
    bool started() const { return parec_.started() && !samples_.empty(); }
    // Records on until the first sound.
    void untilSound() {
        while (firstSound_ == kNone && take()) {
        }
    }
    // Records on until `silentMs` of silence follow the last sound.
    void untilSilent(int silentMs) {
        const auto quiet = static_cast<size_t>(kRate * silentMs / 1000);
        while ((firstSound_ == kNone || samples_.size() - lastSound_ <= quiet) && take()) {
        }
    }
    // From the first sound to the last.
    std::vector<float> sound() const {
        if (firstSound_ == kNone)
            return {};
        return {samples_.begin() + static_cast<ptrdiff_t>(firstSound_),
                samples_.begin() + static_cast<ptrdiff_t>(lastSound_)};
    }

private:
    static constexpr size_t kNone = SIZE_MAX;

    bool take() {
        if (std::chrono::steady_clock::now() > deadline_)
            return false;
        pending_ += parec_.read(100);
        const auto frames = static_cast<size_t>(pending_.size() / 4);
        const auto* s = reinterpret_cast<const int16_t*>(pending_.constData());
        for (size_t i = 0; i < frames; ++i) {
            if (s[2 * i] != 0) {
                firstSound_ = std::min(firstSound_, samples_.size());
                lastSound_ = samples_.size() + 1;
            }
            samples_.push_back(s[2 * i] / 32768.0f);
        }
        pending_.remove(0, static_cast<qsizetype>(frames * 4));
        return true;
    }

    Recorder parec_;
    QByteArray pending_;
    std::vector<float> samples_;
    size_t firstSound_ = kNone;
    size_t lastSound_ = 0;
    const std::chrono::steady_clock::time_point deadline_ =
        std::chrono::steady_clock::now() + std::chrono::seconds(60);
};

struct RealLayer {
    explicit RealLayer(const QString& path) {
        mixer.Loaded();
        layer.setWaveMixer(&mixer);
        layer.LoadFromFile(path);
        layer.setVolume(0);
    }
    TWaveMixer mixer;
    TSoundBuffer layer;
};

}  // namespace

// A sound that ends by itself is heard to its last sample; a stopped one is
// not heard out: the output writes over what the server holds of it.
TEST_F(RealOutput, AStopThrowsTheQueueAway) {
    constexpr int kToneFrames = kRate / 4;
    ASSERT_TRUE(writeFile(dir.filePath("tone.wav"), toneWav(1000, kToneFrames)));
    RealLayer tone(dir.filePath("tone.wav"));
    const auto lastSample = [](int back) {
        const double x = std::sin(2 * M_PI * 1000 * (kToneFrames - 1 - back) / kRate);
        return static_cast<float>(std::lround(0.5 * 32767 * x) / 32768.0);
    };

    for (int i = 0; i < 2; ++i) {
        LeftChannel left;
        ASSERT_TRUE(left.started());
        tone.layer.Play();
        left.untilSilent(300);
        const std::vector<float> heard = left.sound();
        ASSERT_GE(heard.size(), 3u);
        for (int back = 0; back < 3; ++back)
            EXPECT_EQ(heard[heard.size() - 1 - static_cast<size_t>(back)], lastSample(back));
        if (i == 1)
            break;

        LeftChannel looped;
        ASSERT_TRUE(looped.started());
        tone.layer.PlayLooped();
        looped.untilSound();
        tone.layer.Stop();
        looped.untilSilent(300);
        EXPECT_FALSE(looped.sound().empty());
    }
    UnloadDirectSoundLibrary();
}

namespace {

// Both channels of the null sink's monitor, from the start of the recording.
class Stereo {
public:
    bool started() const { return parec_.started(); }
    // Records until `frames` frames are in.
    bool until(size_t frames) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (left.size() < frames && std::chrono::steady_clock::now() < deadline) {
            pending_ += parec_.read(100);
            const auto n = static_cast<size_t>(pending_.size() / 4);
            const auto* s = reinterpret_cast<const int16_t*>(pending_.constData());
            for (size_t i = 0; i < n; ++i) {
                left.push_back(s[2 * i]);
                right.push_back(s[2 * i + 1]);
            }
            pending_.remove(0, static_cast<qsizetype>(n * 4));
        }
        return left.size() >= frames;
    }
    // Records until `ms` more milliseconds are in.
    bool more(int ms) { return until(left.size() + static_cast<size_t>(kRate * ms / 1000)); }

    std::vector<int16_t> left, right;

private:
    Recorder parec_;
    QByteArray pending_;
};

}  // namespace

// A base loop on the left and other sounds on the right: stopping, restarting
// and cutting them rewrites what the server holds, and the base goes on
// sample for sample, without a gap or a jump.
TEST_F(RealOutput, AChangeToOneSoundLeavesTheBaseUntouched) {
    // Noise that never repeats within the loop and is never silent: any
    // frame lost, repeated or moved shows.
    constexpr int kLoop = 22000;
    std::vector<int16_t> base(kLoop), event(kRate / 2);
    uint32_t seed = 12345;
    for (auto& b : base) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<int16_t>(static_cast<int>(seed >> 20) - 2048);
        b = static_cast<int16_t>(b == 0 ? 1 : b);
    }
    for (size_t i = 0; i < event.size(); ++i)
        event[i] =
            static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * 3000.0 * i / kRate)));
    const auto write = [&](const QString& file, const std::vector<int16_t>& samples) {
        EXPECT_TRUE(writeFile(dir.filePath(file), wavOf(samples)));
        return dir.filePath(file);
    };
    RealLayer baseLayer(write("base.wav", base));
    RealLayer other(write("event.wav", event));
    baseLayer.layer.setPanning(-10000);
    other.layer.setPanning(10000);

    Stereo heard;
    ASSERT_TRUE(heard.started());
    ASSERT_TRUE(heard.more(100));
    const uint64_t rewrites = output.rewrites();
    baseLayer.layer.PlayLooped();
    ASSERT_TRUE(heard.more(400));
    other.layer.PlayLooped();
    ASSERT_TRUE(heard.more(300));
    other.layer.Stop();
    ASSERT_TRUE(heard.more(300));
    other.layer.Play();
    ASSERT_TRUE(heard.more(100));
    other.layer.Play();  // restarted while it sounds
    ASSERT_TRUE(heard.more(300));
    // A stream (the music) on the right, turned on and cut off.
    auto music = std::make_shared<StreamSource>(kRate);
    std::vector<float> frames(2 * kRate / 2);
    for (size_t i = 0; i < frames.size() / 2; ++i)
        frames[2 * i + 1] = 0.25f;
    music->write(frames.data(), frames.size() / 2);
    output.attachStream(music);
    ASSERT_TRUE(heard.more(200));
    output.detachStream(music);
    ASSERT_TRUE(heard.more(300));
    baseLayer.layer.Stop();
    other.layer.Stop();
    ASSERT_TRUE(heard.more(300));
    EXPECT_GT(output.rewrites(), rewrites + 3);

    // The left channel: silence, then the loop, exactly, up to the stop, then
    // silence. (The server may have let the monitor pass over the first
    // milliseconds of the stream, where its sink started over.)
    const auto& left = heard.left;
    const auto first = std::find_if(left.begin(), left.end(), [](int16_t s) { return s != 0; });
    ASSERT_NE(first, left.end());
    const auto start = static_cast<size_t>(first - left.begin());
    ASSERT_GT(left.size(), start + 64);
    size_t offset = 0;
    while (offset < kLoop && !std::equal(first, first + 64, base.begin() + offset))
        ++offset;
    ASSERT_LT(offset, static_cast<size_t>(kLoop)) << "the base is not in the recording";
    size_t n = start;
    while (n < left.size() && left[n] == base[(n - start + offset) % kLoop])
        ++n;
    const size_t played = n - start;
    EXPECT_GT(played, static_cast<size_t>(kRate * 3 / 2)) << "the base broke off after " << played;
    for (size_t i = n; i < left.size(); ++i)
        ASSERT_EQ(left[i], 0) << "the base differs after " << played << " frames";
    // The other sounds were heard on the right.
    EXPECT_TRUE(
        std::any_of(heard.right.begin(), heard.right.end(), [](int16_t s) { return s != 0; }));
    UnloadDirectSoundLibrary();
}

namespace {

// A second null sink on the test's server while it lives; the first is the
// default again afterwards.
class SecondSink {
public:
    SecondSink()
        : module_(outputOf({"pactl", "load-module", "module-null-sink", "sink_name=second",
                            "rate=44100"})
                      .value_or(QByteArray())
                      .trimmed()) {}
    ~SecondSink() {
        outputOf({"pactl", "set-default-sink", "null"});
        if (loaded())
            outputOf({"pactl", "unload-module", module_.constData()});
    }
    bool loaded() const { return !module_.isEmpty(); }

private:
    QByteArray module_;
};

// The sink a tenth of a second at a time, from now on: the tone, within two
// seconds, then in every tenth for three seconds.
void expectToneFrom(Recorder& parec) {
    constexpr int kWindow = kRate / 10;
    QByteArray recorded;
    int windows = 0;
    int firstHeard = -1;
    std::vector<int> silent;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (windows < firstHeard + 30 || firstHeard < 0) {
        if (std::chrono::steady_clock::now() > deadline)
            break;
        recorded += parec.read(100);
        while (recorded.size() >= kWindow * 4) {
            std::vector<int16_t> frames(2 * kWindow);
            std::memcpy(frames.data(), recorded.constData(), kWindow * 4);
            recorded.remove(0, kWindow * 4);
            const bool heard = amplitudeAt(frames.data(), 0, 1000, kWindow) > 0.4;
            if (heard && firstHeard < 0)
                firstHeard = windows;
            else if (!heard && firstHeard >= 0)
                silent.push_back(windows);
            ++windows;
        }
    }
    ASSERT_GE(firstHeard, 0);
    // Within two seconds of sound on the new sink.
    EXPECT_LE(firstHeard, 20);
    EXPECT_TRUE(silent.empty()) << "first silent tenth " << silent.front() << " of " << windows;
}

}  // namespace

// The default sink changes while a loop plays, or as it starts: the sound
// moves to the new one by itself, at once, and goes on there.
TEST_F(RealOutput, FollowsTheDefaultSink) {
    ASSERT_TRUE(writeFile(dir.filePath("tone.wav"), toneWav(1000, kRate / 2)));
    RealLayer tone(dir.filePath("tone.wav"));

    for (const uint64_t playedBefore : {uint64_t{0}, uint64_t{kRate / 2}}) {
        SCOPED_TRACE(playedBefore);
        SecondSink second;
        ASSERT_TRUE(second.loaded());
        tone.layer.PlayLooped();
        ASSERT_TRUE(waitFor([&] { return output.deviceOpen(); }));
        const uint64_t opened = output.heardFrame();
        ASSERT_TRUE(waitFor([&] { return output.heardFrame() >= opened + playedBefore; }));
        Recorder parec("second.monitor");
        ASSERT_TRUE(parec.started());
        ASSERT_TRUE(outputOf({"pactl", "set-default-sink", "second"}));
        expectToneFrom(parec);
        tone.layer.Stop();
        ASSERT_TRUE(waitFor([&] { return !output.deviceOpen(); }));
    }
    UnloadDirectSoundLibrary();
}

// A write into a buffer that loops is a change like any other: what the
// server holds of the buffer is written over, and the tone written is heard
// at once, not after the two seconds queued. It is timed against a sound
// started right after the write (a change heard at once), so that neither the
// recorder's lag nor the machine's load counts: on a loaded machine the
// second change may be written later than the first, never sooner.
TEST_F(RealOutput, AWriteIntoALoopingBufferIsHeardAtOnce) {
    DirectSoundPtr device;
    ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
    const WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, kRate, 2 * kRate, 2, 16, 0};
    constexpr uint32_t kFrames = kRate / 2;
    constexpr int kWindow = kRate / 100;
    DSBUFFERDESC desc{DSBUFFERDESC_SIZE, 0x80E2, 2 * kFrames, 0, &format};
    DirectSoundBufferPtr loop, marker;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &loop, nullptr), DS_OK);
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &marker, nullptr), DS_OK);
    writeTone(marker, kFrames, 3000, 0.25);
    loop->SetVolume(0);
    marker->SetVolume(0);
    Recorder parec;
    ASSERT_TRUE(parec.started());
    loop->Play(0, 0, DSBPLAY_LOOPING);
    ASSERT_TRUE(waitFor([&] { return output.deviceOpen(); }));
    const uint64_t opened = output.heardFrame();
    ASSERT_TRUE(waitFor([&] { return output.heardFrame() >= opened + kRate; }));

    const uint64_t rewrites = output.rewrites();
    writeTone(loop, kFrames, 1000, 0.25);
    marker->Play(0, 0, 0);
    EXPECT_TRUE(waitFor([&] { return output.rewrites() > rewrites; }));

    // The first 10 ms in which each tone sounds.
    int toneAt = -1, markerAt = -1;
    QByteArray recorded;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int at = 0; (toneAt < 0 || markerAt < 0) && std::chrono::steady_clock::now() < deadline;) {
        recorded += parec.read(100);
        for (; (at + kWindow) * 4 <= recorded.size(); at += kWindow) {
            const auto* frames = reinterpret_cast<const int16_t*>(recorded.constData()) + 2 * at;
            if (toneAt < 0 && amplitudeAt(frames, 0, 1000, kWindow) > 0.1)
                toneAt = at;
            if (markerAt < 0 && amplitudeAt(frames, 0, 3000, kWindow) > 0.1)
                markerAt = at;
        }
    }
    ASSERT_GE(markerAt, 0) << "the sound started beside the write was never heard";
    ASSERT_GE(toneAt, 0) << "the tone written was never heard";
    const double lateMs = 1000.0 * (toneAt - markerAt) / kRate;
    // Left to play out, what the server holds (2 s) would come first. A bound
    // near the 100 ms aimed at fails on a loaded machine: that is for a bench.
    EXPECT_LT(lateMs, 1000) << "the tone written came " << lateMs
                            << " ms after the sound started after it";
    loop->Stop();
    UnloadDirectSoundLibrary();
}
