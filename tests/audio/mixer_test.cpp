#include <gtest/gtest.h>

#include "DeviceOnCaptureSink.h"
#include "audio/AudioOutput.h"
#include "audio/DSound.h"
#include "audio/WaveFormat.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<int16_t> sine(double hz, uint32_t rate, size_t frames, double amplitude = 0.5) {
    std::vector<int16_t> s(frames);
    for (size_t i = 0; i < frames; ++i)
        s[i] = static_cast<int16_t>(
            std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * i / rate)));
    return s;
}

// Amplitude of the component at `hz` in one channel of interleaved stereo frames.
double amplitudeAt(const std::vector<float>& frames, int channel, double hz, size_t from,
                   size_t count) {
    double re = 0, im = 0;
    for (size_t i = 0; i < count; ++i) {
        const double x = frames[2 * (from + i) + channel];
        re += x * std::cos(2 * M_PI * hz * i / 44100);
        im += x * std::sin(2 * M_PI * hz * i / 44100);
    }
    return 2 * std::hypot(re, im) / count;
}

// A least-squares fit of a sine at `hz` to one channel: its amplitude, and
// the RMS of everything else (images, aliases, noise).
struct SineFit {
    double amplitude;
    double rest;
};
SineFit fitSine(const std::vector<float>& frames, int channel, double hz, size_t from,
                size_t count) {
    double cc = 0, ss = 0, cs = 0, yc = 0, ys = 0;
    for (size_t i = 0; i < count; ++i) {
        const double c = std::cos(2 * M_PI * hz * i / 44100),
                     s = std::sin(2 * M_PI * hz * i / 44100);
        const double y = frames[2 * (from + i) + channel];
        cc += c * c, ss += s * s, cs += c * s, yc += y * c, ys += y * s;
    }
    const double det = cc * ss - cs * cs;
    const double a = (yc * ss - ys * cs) / det, b = (ys * cc - yc * cs) / det;
    double rest = 0;
    for (size_t i = 0; i < count; ++i) {
        const double e = frames[2 * (from + i) + channel] -
                         a * std::cos(2 * M_PI * hz * i / 44100) -
                         b * std::sin(2 * M_PI * hz * i / 44100);
        rest += e * e;
    }
    return {std::hypot(a, b), std::sqrt(rest / count)};
}

double rms(const std::vector<float>& frames, int channel, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += frames[2 * (from + i) + channel] * frames[2 * (from + i) + channel];
    return std::sqrt(sum / count);
}

class MixerTest : public DeviceOnCaptureSink {
protected:
    DirectSoundBufferPtr buffer(const WAVEFORMATEX& format, const void* bytes, uint32_t size) {
        DSBUFFERDESC desc{DSBUFFERDESC_SIZE, 0x80E2, size, 0, &format};
        DirectSoundBufferPtr b;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
        void* region = nullptr;
        uint32_t length = 0;
        EXPECT_EQ(b->Lock(0, size, &region, &length, nullptr, nullptr, 0), DS_OK);
        std::memcpy(region, bytes, length);
        b->Unlock(region, length, nullptr, 0);
        return b;
    }
    DirectSoundBufferPtr buffer16(uint16_t channels, uint32_t rate, const std::vector<int16_t>& s) {
        return buffer(pcm(channels, 16, rate), s.data(), static_cast<uint32_t>(2 * s.size()));
    }

    static std::vector<float> render(size_t frames) {
        return AudioOutput::instance().renderCapture(frames);
    }
    static bool playing(const DirectSoundBufferPtr& b) {
        uint32_t status = 0;
        b->GetStatus(&status);
        return status & DSBSTATUS_PLAYING;
    }
    static uint32_t position(const DirectSoundBufferPtr& b) {
        uint32_t play = 0;
        b->GetCurrentPosition(&play, nullptr);
        return play;
    }
};

}  // namespace

TEST_F(MixerTest, NativeRateAtFullVolumeIsBitExactAndStopsAtTheEnd) {
    std::vector<int16_t> s = {-32768, 32767, 1, -1, 0, 12345, -23456, 7};
    auto b = buffer16(2, 44100, s);
    b->SetVolume(0);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    const auto out = render(6);
    for (size_t i = 0; i < s.size(); ++i)
        EXPECT_EQ(out[i], s[i] / 32768.0f) << i;
    EXPECT_EQ(out[8], 0.0f);
    EXPECT_FALSE(playing(b));
    EXPECT_EQ(position(b), 0u);
}

TEST_F(MixerTest, VolumeAndPanGains) {
    const struct {
        int32_t volume, pan;
        double left, right;
    } rows[] = {
        {0, 0, 1, 1},
        {-600, 0, std::pow(10, -0.3), std::pow(10, -0.3)},
        {0, 2000, 0.1, 1},
        {0, -2000, 1, 0.1},
        {-1000, 1000, std::pow(10, -1.0), std::pow(10, -0.5)},
        {-10000, 0, 0, 0},
        {0, 10000, 0, 1},
        {-1000, -10000, std::pow(10, -0.5), 0},
        {-9999, 0, std::pow(10, -9999 / 2000.0), std::pow(10, -9999 / 2000.0)},
    };
    const std::vector<int16_t> half(64, 16384);
    for (const auto& row : rows) {
        auto b = buffer16(1, 44100, half);  // mono feeds both channels
        b->SetVolume(row.volume);
        b->SetPan(row.pan);
        b->Play(0, 0, 0);
        const auto out = render(8);
        EXPECT_NEAR(out[0], 0.5 * row.left, 1e-7) << row.volume << " " << row.pan;
        EXPECT_NEAR(out[1], 0.5 * row.right, 1e-7) << row.volume << " " << row.pan;
        if (row.left == 0) {
            EXPECT_EQ(out[0], 0.0f);
        }
        if (row.right == 0) {
            EXPECT_EQ(out[1], 0.0f);
        }
        b->Stop();
    }
}

TEST_F(MixerTest, LoopingWrapsWithoutAGap) {
    std::vector<int16_t> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(100 * i + 1);
    auto b = buffer16(1, 44100, ramp);
    b->SetVolume(0);
    b->Play(0, 0, DSBPLAY_LOOPING);
    const auto out = render(350);
    for (size_t i = 0; i < 350; ++i)
        ASSERT_EQ(out[2 * i], ramp[i % 100] / 32768.0f) << i;
    EXPECT_TRUE(playing(b));
    EXPECT_EQ(position(b), 2u * 50);
}

TEST_F(MixerTest, StopKeepsThePositionAndLoopingResumesThere) {
    std::vector<int16_t> ramp(200);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(i + 1);
    auto b = buffer16(1, 44100, ramp);
    b->SetVolume(0);
    b->Play(0, 0, 0);
    render(30);
    b->Stop();
    EXPECT_EQ(render(10)[0], 0.0f);
    EXPECT_EQ(position(b), 2u * 30);
    b->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(render(1)[0], ramp[30] / 32768.0f);

    // Playing from the very end: a sound played once is over at once, a loop wraps.
    b->Stop();
    ASSERT_EQ(b->SetCurrentPosition(400), DS_OK);
    EXPECT_EQ(position(b), 400u);
    b->Play(0, 0, 0);
    EXPECT_EQ(render(1)[0], 0.0f);
    EXPECT_FALSE(playing(b));
    b->SetCurrentPosition(400);
    b->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(render(1)[0], ramp[0] / 32768.0f);
}

TEST_F(MixerTest, DuplicatesShareTheMemoryWithTheirOwnPositionAndGains) {
    std::vector<int16_t> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(10 * i);
    auto original = buffer16(1, 44100, ramp);
    original->SetVolume(0);
    DirectSoundBufferPtr copy;
    ASSERT_EQ(device->DuplicateSoundBuffer(original, &copy), DS_OK);
    int32_t volume = 1;
    copy->GetVolume(&volume);
    EXPECT_EQ(volume, 0);
    copy->SetPan(-10000);
    copy->SetCurrentPosition(2 * 50);
    original->Play(0, 0, 0);
    copy->Play(0, 0, 0);
    const auto out = render(10);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(out[2 * i], (ramp[i] + ramp[50 + i]) / 32768.0f) << i;
        EXPECT_EQ(out[2 * i + 1], ramp[i] / 32768.0f) << i;
    }
    original.reset();  // the copy keeps the memory
    EXPECT_EQ(render(1)[0], ramp[60] / 32768.0f);
    DirectSoundBufferPtr none;
    EXPECT_EQ(device->DuplicateSoundBuffer(nullptr, &none), DSERR_INVALIDPARAM);
}

TEST_F(MixerTest, EightBitSamplesAreUnsigned) {
    const uint8_t bytes[] = {0, 128, 255, 64, 1, 2, 3, 4};
    auto b = buffer(pcm(2, 8, 44100), bytes, sizeof bytes);
    b->SetVolume(0);
    b->Play(0, 0, 0);
    const auto out = render(2);
    EXPECT_EQ(out[0], -1.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(out[2], 127 / 128.0f);
    EXPECT_EQ(out[3], -0.5f);
}

TEST_F(MixerTest, OtherRatesAreResampled) {
    const struct {
        uint32_t ownRate, frequency;
        double toneHz, expectedHz;
    } rows[] = {
        {22050, 0, 1000, 1000},      // own rate below the output's
        {44100, 88200, 1000, 2000},  // played faster
        {44100, 22050, 1000, 500},   // played slower
        {48000, 0, 3000, 3000},
    };
    for (const auto& row : rows) {
        auto b = buffer16(1, row.ownRate, sine(row.toneHz, row.ownRate, row.ownRate));
        b->SetVolume(0);
        if (row.frequency)
            b->SetFrequency(row.frequency);
        b->Play(0, 0, DSBPLAY_LOOPING);
        const auto out = render(8820);
        EXPECT_NEAR(amplitudeAt(out, 0, row.expectedHz, 4410, 4410), 0.5, 0.01) << row.ownRate;
        EXPECT_NEAR(amplitudeAt(out, 1, row.expectedHz, 4410, 4410), 0.5, 0.01) << row.ownRate;
        EXPECT_LT(amplitudeAt(out, 0, row.toneHz * 1.5, 4410, 4410), 0.005) << row.ownRate;
        b->Stop();
    }
}

TEST_F(MixerTest, FastPlaybackRemovesWhatWouldAlias) {
    // At 100 kHz a 15 kHz tone would land at 34 kHz, above what 44.1 kHz can carry.
    auto b = buffer16(1, 44100, sine(15000, 44100, 44100));
    b->SetVolume(0);
    b->SetFrequency(100000);
    b->Play(0, 0, DSBPLAY_LOOPING);
    const auto out = render(8820);
    EXPECT_LT(rms(out, 0, 4410, 4410), 0.5 * 1e-3);
    // A tone that fits still comes through: 4 kHz played at 100 kHz gives 9070 Hz.
    auto fits = buffer16(1, 44100, sine(4000, 44100, 44100));
    fits->SetVolume(0);
    fits->SetFrequency(100000);
    b->Stop();
    fits->Play(0, 0, DSBPLAY_LOOPING);
    const auto out2 = render(8820);
    EXPECT_NEAR(amplitudeAt(out2, 0, 4000 * 100000.0 / 44100, 4410, 4410), 0.5, 0.02);
}

// The rates of varied plays (6 % either way) and a file of another rate:
// flat to 18 kHz, with everything but the tone 80 dB down, and nothing of
// what would land above 22050 Hz.
TEST_F(MixerTest, RateConversionIsTransparent) {
    const struct {
        uint32_t ownRate, frequency;
    } rates[] = {{44100, 41454}, {44100, 44101}, {44100, 46746}, {48000, 48000}};
    constexpr double kToneRms = 0.5 / M_SQRT2;
    for (const auto& r : rates) {
        for (const double heardHz : {1000.0, 10000.0, 18000.0, 22300.0, 23000.0}) {
            const double sourceHz = heardHz * r.ownRate / r.frequency;
            if (sourceHz >= r.ownRate / 2.0)
                continue;
            SCOPED_TRACE(::testing::Message() << r.frequency << " Hz, " << heardHz << " Hz heard");
            auto b = buffer16(1, r.ownRate, sine(sourceHz, r.ownRate, r.ownRate));
            b->SetVolume(0);
            b->SetFrequency(r.frequency);
            b->Play(0, 0, DSBPLAY_LOOPING);
            const auto out = render(4410 + 8192);
            b->Stop();
            if (heardHz > 22050) {
                EXPECT_LT(20 * std::log10(rms(out, 0, 4410, 8192) / kToneRms), -80);
                continue;
            }
            const SineFit fit = fitSine(out, 0, heardHz, 4410, 8192);
            EXPECT_NEAR(20 * std::log10(fit.amplitude / 0.5), 0, 0.5);
            EXPECT_LT(20 * std::log10(fit.rest / kToneRms), -80);
        }
    }
}

TEST_F(MixerTest, StreamsAreMixedWithTheirGainUntilDrained) {
    auto stream = std::make_shared<StreamSource>(8);
    const std::vector<float> frames = {0.5f, -0.5f, 0.25f, -0.25f, 0.125f, 0.0f};
    EXPECT_EQ(stream->write(frames.data(), 3), 3u);
    EXPECT_EQ(stream->writable(), 5u);
    stream->setGain(0.5f);
    AudioOutput::instance().attachStream(stream);
    auto out = render(2);
    EXPECT_EQ(out, (std::vector<float>{0.25f, -0.25f, 0.125f, -0.125f}));
    EXPECT_EQ(stream->framesPlayed(), 2u);
    stream->finish();
    EXPECT_FALSE(stream->drained());
    out = render(3);  // one frame left, then silence
    EXPECT_EQ(out, (std::vector<float>{0.0625f, 0.0f, 0, 0, 0, 0}));
    EXPECT_TRUE(stream->drained());
    // The ring wraps around.
    auto ring = std::make_shared<StreamSource>(3);
    AudioOutput::instance().attachStream(ring);
    const std::vector<float> more = {1, 1, 2, 2, 3, 3, 4, 4};
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ring->write(more.data(), 4), 3u);
        out = render(3);
        EXPECT_EQ(out, (std::vector<float>(more.begin(), more.begin() + 6)));
    }
    AudioOutput::instance().detachStream(stream);
    AudioOutput::instance().detachStream(ring);
}

// The control side never waits for the render side: changes beyond the
// queue's room are kept in order until it renders again, and what it let go
// of is freed after that.
TEST(MixerQueue, AFullQueueNeitherBlocksNorLosesAChange) {
    mixer::Mixer m;  // rendered by hand, not at all until the end
    auto samples = std::make_shared<std::vector<int16_t>>(4, int16_t{16384});
    auto memory = std::make_shared<mixer::SampleMemory>();
    memory->owner = samples;
    memory->data = reinterpret_cast<const uint8_t*>(samples->data());
    memory->bytes = 8;
    memory->layout = {1, 16, 2};
    const std::weak_ptr<const mixer::SampleMemory> held = memory;
    mixer::Segment segment{.playing = true, .looping = true};
    const mixer::VoiceId id = m.addVoice(std::move(memory), segment);
    for (int i = 0; i < 20000; ++i) {
        segment.gainLeft = i % 2 ? 0.25f : 0.75f;
        m.setVoice(id, segment);
    }
    m.removeVoice(id);
    const mixer::VoiceId last = m.addVoice(held.lock(), segment);
    segment.gainLeft = 0.125f;
    m.setVoice(last, segment);
    std::vector<float> out(2 * 4);
    m.render(out.data(), 4);
    EXPECT_EQ(out[0], 0.5f * 0.125f);
    m.removeVoice(last);
    m.render(out.data(), 4);
    m.setMasterGain(1);
    EXPECT_TRUE(held.expired());
}
