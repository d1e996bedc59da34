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

#include "AudioOutput.h"
#include "WaveMixer.h"

// The whole stack: a layer plays through the mixer's device object and the
// ALSA output into a private PulseAudio server, whose null sink monitor is
// recorded with parec.
namespace {

constexpr int kRate = 44100;

QByteArray toneWav(double hz, int frames) {
    QByteArray data(8, 0);  // the 8 bytes the buffers skip
    for (int i = 0; i < frames; ++i) {
        const auto s =
            static_cast<int16_t>(std::lround(0.5 * 32767 * std::sin(2 * M_PI * hz * i / kRate)));
        data.append(reinterpret_cast<const char*>(&s), 2);
    }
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

// parec writing the null sink's monitor into a pipe. Started with a plain
// fork: a vfork-style spawn would run the child on the parent's memory and
// confuse ThreadSanitizer.
class Recorder {
public:
    Recorder() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execlp("parec", "parec", "-d", "null.monitor", "--raw", "--format=s16le",
                   "--rate=44100", "--channels=2", "--latency-msec=20", nullptr);
            _exit(127);
        }
        close(fds[1]);
        fd_ = fds[0];
    }
    ~Recorder() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0)
            close(fd_);
    }
    bool started() const { return pid_ > 0 && fd_ >= 0; }
    // Whatever arrives within `ms` milliseconds.
    QByteArray read(int ms) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0)
            return {};
        QByteArray chunk(1 << 16, 0);
        const ssize_t n = ::read(fd_, chunk.data(), static_cast<size_t>(chunk.size()));
        chunk.resize(n > 0 ? n : 0);
        return chunk;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

double amplitudeAt(const int16_t* frames, int channel, double hz, int count) {
    double re = 0, im = 0;
    for (int i = 0; i < count; ++i) {
        const double x = frames[2 * i + channel] / 32768.0;
        re += x * std::cos(2 * M_PI * hz * i / kRate);
        im += x * std::sin(2 * M_PI * hz * i / kRate);
    }
    return 2 * std::hypot(re, im) / count;
}

}  // namespace

TEST(RealOutput, ALayerIsHeardOnTheSoundServer) {
    int argc = 1;
    char name[] = "real_output_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    LoadDirectSoundLibrary();
    AudioOutput::instance().setIdleTimeout(std::chrono::milliseconds(200));

    QTemporaryDir dir;
    QFile file(dir.filePath("tone.wav"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(toneWav(1000, kRate / 2));
    file.close();

    TWaveMixer mixer;
    mixer.Loaded();
    ASSERT_TRUE(mixer.DirectSoundLoaded());
    TSoundBuffer layer;
    layer.setWaveMixer(&mixer);
    layer.LoadFromFile(file.fileName());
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
// not heard out: the output throws the device's queue away and plays on.
TEST(RealOutput, AStopThrowsTheQueueAway) {
    int argc = 1;
    char name[] = "real_output_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    LoadDirectSoundLibrary();
    AudioOutput& output = AudioOutput::instance();
    output.setIdleTimeout(std::chrono::milliseconds(200));
    QTemporaryDir dir;
    QFile file(dir.filePath("tone.wav"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    constexpr int kToneFrames = kRate / 4;
    file.write(toneWav(1000, kToneFrames));
    file.close();
    RealLayer tone(file.fileName());
    const auto lastSample = [](int back) {
        const double x = std::sin(2 * M_PI * 1000 * (kToneFrames - 1 - back) / kRate);
        return static_cast<float>(std::lround(0.5 * 32767 * x) / 32768.0);
    };

    for (int i = 0; i < 2; ++i) {
        LeftChannel left;
        ASSERT_TRUE(left.started());
        const uint64_t discards = output.discards();
        tone.layer.Play();
        left.untilSilent(300);
        const std::vector<float> heard = left.sound();
        ASSERT_GE(heard.size(), 3u);
        for (int back = 0; back < 3; ++back)
            EXPECT_EQ(heard[heard.size() - 1 - static_cast<size_t>(back)], lastSample(back));
        EXPECT_EQ(output.discards(), discards);
        if (i == 1)
            break;

        LeftChannel looped;
        ASSERT_TRUE(looped.started());
        tone.layer.PlayLooped();
        looped.untilSound();
        tone.layer.Stop();
        looped.untilSilent(300);
        EXPECT_EQ(output.discards(), discards + 1);
        EXPECT_FALSE(looped.sound().empty());
    }
    UnloadDirectSoundLibrary();
}
