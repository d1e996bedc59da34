#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "CueChunk.h"
#include "audio/AudioOutput.h"
#include "audio/SystemSound.h"
#include "audio/WaveMixer.h"
#include "core/SystemMessage.h"

namespace {

void put16(QByteArray& b, uint16_t v) {
    b.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8));
}
void put32(QByteArray& b, uint32_t v) {
    put16(b, static_cast<uint16_t>(v));
    put16(b, static_cast<uint16_t>(v >> 16));
}

// A canonical 16-bit WAV image whose data chunk holds `skipped` (the 8 bytes
// that the buffers never play) and then `samples`.
QByteArray wavImage(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples,
                    const std::vector<int16_t>& skipped = {-1, -2, -3, -4}) {
    QByteArray data;
    for (int16_t s : skipped)
        put16(data, static_cast<uint16_t>(s));
    for (int16_t s : samples)
        put16(data, static_cast<uint16_t>(s));
    QByteArray b("RIFF");
    put32(b, static_cast<uint32_t>(36 + data.size()));
    b.append("WAVEfmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * channels * 2);
    put16(b, static_cast<uint16_t>(channels * 2));
    put16(b, 16);
    b.append("data");
    put32(b, static_cast<uint32_t>(data.size()));
    return b + data;
}

std::vector<int16_t> ramp(size_t n, int16_t step = 7) {
    std::vector<int16_t> r(n);
    for (size_t i = 0; i < n; ++i)
        r[i] = static_cast<int16_t>(step * static_cast<int>(i + 1));
    return r;
}

std::vector<float> render(size_t frames) {
    return AudioOutput::instance().renderCapture(frames);
}

class WaveMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadDirectSoundLibrary();
        AudioOutput::instance().useCaptureSink(true);
        setSystemMessageHandler(
            [this](const QString&, const QString& text, MessageIcon) { messages << text; });
    }
    void TearDown() override {
        systemsound::stop();
        setSystemMessageHandler(nullptr);
        AudioOutput::instance().useCaptureSink(false);
    }

    QString writeWav(const QByteArray& image, const QString& name = "a.wav") {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(image);
        return path;
    }

    // A loaded mixer and a layer attached to it holding `samples` (mono, 44100 Hz).
    std::unique_ptr<TSoundBuffer> layer(const std::vector<int16_t>& samples,
                                        uint16_t channels = 1) {
        auto b = std::make_unique<TSoundBuffer>();
        b->setWaveMixer(&mixer);
        b->LoadFromFile(writeWav(wavImage(channels, 44100, samples)));
        return b;
    }
    void loadMixer() {
        mixer.Loaded();
        ASSERT_TRUE(mixer.DirectSoundLoaded());
    }

    QTemporaryDir dir;
    QStringList messages;
    TWaveMixer mixer;
};

uint32_t frequencyOf(const TSoundBuffer& b) {
    uint32_t f = 0;
    b.BufferObject()->GetFrequency(&f);
    return f;
}

}  // namespace

TEST_F(WaveMixerTest, NewMixerIsUnloadedWithStereoSpeakersAndEmptyCaps) {
    EXPECT_EQ(mixer.SpeakerConfiguration(), TWaveMixer::spkStereo);
    EXPECT_FALSE(mixer.DirectSoundLoaded());
    EXPECT_EQ(mixer.CooperativeLevel(), TWaveMixer::clNormal);
    const TSoundCaps& caps = mixer.SoundCaps();
    EXPECT_FALSE(caps.Secondary16Bit());
    EXPECT_EQ(caps.MaxSecondarySampleRate(), 0u);
    mixer.setDirectSoundLoaded(true);
    EXPECT_FALSE(mixer.DirectSoundLoaded());

    loadMixer();
    EXPECT_TRUE(mixer.SoundCaps().Secondary16Bit());
    EXPECT_EQ(mixer.SoundCaps().MaxSecondarySampleRate(), 100000u);
    EXPECT_EQ(mixer.PrimaryBuffer(), nullptr);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WaveMixerTest, SpeakerConfigurationGoesToTheDeviceOnlyWhenItChanges) {
    loadMixer();
    mixer.DeviceObject()->SetSpeakerConfig(DSSPEAKER_HEADPHONE);
    mixer.setSpeakerConfiguration(TWaveMixer::spkStereo);  // the field already says so
    uint32_t config = 0;
    mixer.DeviceObject()->GetSpeakerConfig(&config);
    EXPECT_EQ(config, DSSPEAKER_HEADPHONE);
    EXPECT_EQ(mixer.SpeakerConfiguration(), TWaveMixer::spkHeadphone);
    mixer.setSpeakerConfiguration(TWaveMixer::spkSurround);
    mixer.DeviceObject()->GetSpeakerConfig(&config);
    EXPECT_EQ(config, DSSPEAKER_SURROUND);
}

TEST_F(WaveMixerTest, PrimaryBufferFormatNeedsALevelAboveNormal) {
    TWave wave;
    wave.LoadFromFile(writeWav(wavImage(2, 22050, ramp(10))));
    mixer.setPrimaryBufferCharacteristics(&wave);
    EXPECT_EQ(messages,
              QStringList{"Cannot assign Primary Sound Buffer with CooperationLevel of clNormal"});
    EXPECT_EQ(mixer.PrimaryBufferCharacteristics(), nullptr);
    mixer.setPrimaryBufferCharacteristics(nullptr);
    mixer.setCooperativeLevel(TWaveMixer::clPriority);
    mixer.setPrimaryBufferCharacteristics(&wave);
    EXPECT_EQ(mixer.PrimaryBufferCharacteristics(), &wave);
    mixer.setCooperativeLevel(TWaveMixer::clExclusive);
    EXPECT_EQ(mixer.PrimaryBufferCharacteristics(), &wave);
    loadMixer();
    EXPECT_NE(mixer.PrimaryBuffer(), nullptr);
    EXPECT_EQ(messages.size(), 1);
    mixer.setCooperativeLevel(TWaveMixer::clNormal);
    EXPECT_EQ(mixer.PrimaryBufferCharacteristics(), nullptr);

    auto doomed = std::make_unique<TWave>();
    mixer.setCooperativeLevel(TWaveMixer::clPriority);
    mixer.setPrimaryBufferCharacteristics(doomed.get());
    doomed.reset();
    EXPECT_EQ(mixer.PrimaryBufferCharacteristics(), nullptr);
}

TEST_F(WaveMixerTest, PrimaryFormatRefusedByTheDeviceRaises) {
    TWave wave;  // no wave: an all-zero format
    mixer.setCooperativeLevel(TWaveMixer::clPriority);
    mixer.setPrimaryBufferCharacteristics(&wave);
    try {
        mixer.LoadDirectSound();
        FAIL() << "no EWaveMixer";
    } catch (const EWaveMixer& e) {
        EXPECT_EQ(e.Message(), "The specified wave format is not supported.");
    }
    EXPECT_TRUE(mixer.DirectSoundLoaded());
}

TEST_F(WaveMixerTest, NoOutputIsReportedOnceAndTheLayersFallBack) {
    AudioOutput::instance().useCaptureSink(false);
    mixer.Loaded();  // no sound server in this test
    EXPECT_EQ(messages, QStringList{"No sound driver is available for use."});
    EXPECT_FALSE(mixer.DirectSoundLoaded());
    TSoundBuffer b;
    b.setWaveMixer(&mixer);
    b.setVolume(-500);
    EXPECT_EQ(b.Volume(), -500);
    EXPECT_EQ(b.BufferObject(), nullptr);
}

TEST_F(WaveMixerTest, MissingLibraryLeavesTheMixerUnloadedWithoutAnotherMessage) {
    LoadDirectSoundLibrary("libasound-that-does-not-exist.so.9");
    messages.clear();
    mixer.Loaded();
    EXPECT_FALSE(mixer.DirectSoundLoaded());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WaveMixerTest, LayerWithoutMixerOnlyStoresAndFallsBackToTheSystemPlayer) {
    TSoundBuffer b;
    EXPECT_EQ(b.Volume(), -1000);
    EXPECT_EQ(b.FrequencyPct(), 100);
    EXPECT_TRUE(b.MuteOnDeactivate());
    b.setVolume(0);
    b.setPanning(300);
    EXPECT_EQ(b.Volume(), 0);
    EXPECT_EQ(b.Panning(), 300);
    EXPECT_EQ(b.Position(), 0u);

    // The system player plays the whole data chunk, the 8 leading bytes too.
    const std::vector<int16_t> skipped = {11, 12, 13, 14};
    const auto samples = ramp(20);
    b.LoadFromFile(writeWav(wavImage(1, 44100, samples, skipped)));
    b.Play();
    EXPECT_FALSE(b.IsPlaying());
    b.Stop();  // does not reach the system player
    auto out = render(30);
    for (size_t i = 0; i < 24; ++i) {
        const int16_t expected = i < 4 ? skipped[i] : samples[i - 4];
        EXPECT_EQ(out[2 * i], expected / 32768.0f) << i;
        EXPECT_EQ(out[2 * i + 1], expected / 32768.0f) << i;
    }
    EXPECT_EQ(out[2 * 24], 0.0f);

    // Looping, and a new sound replaces the one playing.
    b.PlayLooped();
    out = render(48);
    EXPECT_EQ(out[2 * 24], skipped[0] / 32768.0f);
    TSoundBuffer other;
    other.LoadFromFile(writeWav(wavImage(1, 44100, {1000, 1000}, {0, 0, 0, 0}), "b.wav"));
    other.Play();
    out = render(8);
    EXPECT_EQ(out[2 * 4], 1000 / 32768.0f);
    EXPECT_EQ(out[2 * 6], 0.0f);
}

TEST_F(WaveMixerTest, LayerWithoutWaveRefusesABufferWhenTheMixerIsLoaded) {
    loadMixer();
    TSoundBuffer b;
    b.setWaveMixer(&mixer);
    try {
        b.setVolume(0);
        FAIL() << "no EWaveMixer";
    } catch (const EWaveMixer& e) {
        EXPECT_EQ(e.Message(), "An invalid parameter was passed to the returning function.");
        EXPECT_STREQ(e.className(), "EWaveMixer");
    }
    EXPECT_EQ(b.Volume(), -1000);
    EXPECT_THROW(b.setFrequencyPct(150), EWaveMixer);
    EXPECT_EQ(b.FrequencyPct(), 150);  // stored before the refusal
}

TEST_F(WaveMixerTest, PlaysTheSampleRangeWithTheStoredVolumeAndPan) {
    loadMixer();
    const auto samples = ramp(64);
    auto b = layer(samples);
    b->setMuteOnDeactivate(false);
    EXPECT_EQ(b->BufferObject(), nullptr);
    b->setVolume(0);  // makes the buffer
    ASSERT_NE(b->BufferObject(), nullptr);
    EXPECT_EQ(b->BufferDesc().dwFlags, 0x80E2u);
    EXPECT_EQ(b->BufferDesc().dwBufferBytes, 128u);
    b->Play();
    EXPECT_TRUE(b->IsPlaying());
    auto out = render(70);
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(out[2 * i], samples[i] / 32768.0f) << i;
    EXPECT_EQ(out[2 * 64], 0.0f);
    EXPECT_FALSE(b->IsPlaying());

    // A remade buffer gets the stored volume and pan, not the frequency.
    b->setPanning(-2000);
    b->setFrequencyPct(50);
    b->setHasWaveData(true);
    EXPECT_NE(b->BufferObject(), nullptr);
    b->LoadFromFile(writeWav(wavImage(1, 44100, samples)));
    EXPECT_EQ(b->BufferObject(), nullptr);
    b->setMuteOnDeactivate(true);
    b->Play();
    EXPECT_EQ(b->BufferDesc().dwFlags, 0xE2u);
    int32_t volume = 1, pan = 1;
    b->BufferObject()->GetVolume(&volume);
    b->BufferObject()->GetPan(&pan);
    EXPECT_EQ(volume, 0);
    EXPECT_EQ(pan, -2000);
    EXPECT_EQ(frequencyOf(*b), 44100u);
    EXPECT_EQ(b->FrequencyPct(), 50);
    out = render(1);
    EXPECT_FLOAT_EQ(out[1], samples[0] / 32768.0f * 0.1f);

    b->setHasWaveData(false);
    EXPECT_EQ(b->BufferObject(), nullptr);
    EXPECT_FALSE(b->HasWaveData());
}

TEST_F(WaveMixerTest, TheBufferPlaysTheLoadedImageItselfNotACopy) {
    class Layer : public TSoundBuffer {
    public:
        using TWave::WaveImage;
    };
    loadMixer();
    Layer b;
    b.setWaveMixer(&mixer);
    b.LoadFromFile(writeWav(wavImage(1, 44100, ramp(64))));
    const std::weak_ptr<const QByteArray> image = b.WaveImage();
    const long held = image.use_count();
    b.setVolume(0);  // makes the buffer
    EXPECT_EQ(image.use_count(), held + 1);
}

TEST_F(WaveMixerTest, PlayRestartsStopKeepsThePlaceAndLoopingResumes) {
    loadMixer();
    const auto samples = ramp(100);
    auto b = layer(samples);
    b->setVolume(0);
    b->Play();
    render(40);
    b->Play();  // restarts from the beginning
    EXPECT_EQ(render(1)[0], samples[0] / 32768.0f);
    render(29);
    b->Stop();
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(b->Position(), 2u * 30);
    EXPECT_EQ(render(5)[0], 0.0f);
    b->PlayLooped();
    auto out = render(170);
    for (size_t i = 0; i < 170; ++i)
        ASSERT_EQ(out[2 * i], samples[(30 + i) % 100] / 32768.0f) << i;
    b->PlayLooped();  // changes nothing audible
    EXPECT_EQ(render(1)[0], samples[0] / 32768.0f);

    b->setPosition(100000);  // clamped to WaveSize
    EXPECT_EQ(b->Position(), 200u);
    b->setPosition(2 * 10);
    EXPECT_EQ(render(1)[0], samples[10] / 32768.0f);
}

TEST_F(WaveMixerTest, PlayTakePlaysOneTakeAtItsRateAndLevelAndEndsWithIt) {
    loadMixer();
    // Three takes of 30, 40 and 50 frames at their own levels; the first 4
    // frames of the data are the ones never played.
    std::vector<int16_t> samples;
    for (const auto& [frames, level] : {std::pair{30, 1000}, {40, 2000}, {50, 3000}})
        samples.insert(samples.end(), static_cast<size_t>(frames), static_cast<int16_t>(level));
    TSoundBuffer b;
    b.setWaveMixer(&mixer);
    b.LoadFromFile(writeWav(withCues(wavImage(1, 44100, samples), {0, 34, 74})));
    ASSERT_EQ(b.TakeCount(), 3u);
    b.setVolume(-600);
    b.setFrequencyPct(100);

    b.PlayTake(1, 1.0, 6.0);
    EXPECT_TRUE(b.IsPlaying());
    auto out = render(45);
    const float gain = static_cast<float>(std::pow(10.0, -0.3) * std::pow(10.0, 0.3));
    for (size_t i = 0; i < 40; ++i)
        ASSERT_NEAR(out[2 * i], 2000 / 32768.0f * gain, 1e-6) << i;
    EXPECT_EQ(out[2 * 40], 0.0f);
    EXPECT_FALSE(b.IsPlaying());
    // The layer's own controls are as they were set.
    EXPECT_EQ(b.Volume(), -600);
    EXPECT_EQ(b.FrequencyPct(), 100);
    EXPECT_EQ(frequencyOf(b), 44100u);
    int32_t volume = 0;
    b.BufferObject()->GetVolume(&volume);
    EXPECT_EQ(volume, -600);

    // 50 frames at 6 % faster end after 48 output frames.
    b.PlayTake(2, 1.06, 0);
    render(47);
    EXPECT_TRUE(b.IsPlaying());
    render(1);
    EXPECT_FALSE(b.IsPlaying());

    // A plain play is the whole sound again, as it is.
    b.setVolume(0);
    b.PlayTake(0, 0.98, -3);
    render(10);
    b.Play();
    out = render(121);
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(out[2 * i], samples[i] / 32768.0f) << i;
    EXPECT_EQ(out[2 * 120], 0.0f);
}

TEST_F(WaveMixerTest, FrequencyPercentages) {
    loadMixer();
    auto b = layer(ramp(100));
    b->setWaveMixer(nullptr);
    b->setFrequencyPct(150);  // no buffer can be made: stored, and not applied later
    b->setWaveMixer(&mixer);
    b->setVolume(0);
    EXPECT_EQ(frequencyOf(*b), 44100u);
    const struct {
        int32_t written, readBack;
        uint32_t hz;
    } rows[] = {
        {150, 150, 66150}, {1000, 226, 100000}, {0, 0, 100},
        {-50, 0, 100},     {100, 100, 44100},   {35, 35, 15435},
    };
    for (const auto& row : rows) {
        b->setFrequencyPct(row.written);
        EXPECT_EQ(b->FrequencyPct(), row.readBack) << row.written;
        EXPECT_EQ(frequencyOf(*b), row.hz) << row.written;
    }
    // Every value that needs no clamping reads back as written.
    for (int32_t percent = 1; percent <= 226; ++percent) {
        b->setFrequencyPct(percent);
        EXPECT_EQ(b->FrequencyPct(), percent);
        EXPECT_EQ(frequencyOf(*b), 441u * uint32_t(percent));
    }
}

TEST_F(WaveMixerTest, ClonesShareTheSoundWithTheirOwnControls) {
    loadMixer();
    const auto samples = ramp(50, 100);
    auto source = layer(samples);
    TSoundBuffer clone;
    clone.setWaveMixer(&mixer);
    clone.setCloneBuffer(source.get());
    EXPECT_FALSE(clone.HasWaveData());
    clone.setVolume(0);
    clone.setPanning(10000);
    ASSERT_NE(clone.BufferObject(), nullptr);
    EXPECT_NE(source->BufferObject(), nullptr);
    source->setVolume(0);
    source->setPosition(2 * 20);
    source->PlayLooped();
    clone.Play();
    auto out = render(10);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(out[2 * i], samples[20 + i] / 32768.0f) << i;
        EXPECT_EQ(out[2 * i + 1], (samples[20 + i] + samples[i]) / 32768.0f) << i;
    }
    EXPECT_EQ(clone.Position(), 2u * 10);
    // No wave of its own: the percentage is stored, nothing is sent.
    clone.setFrequencyPct(200);
    EXPECT_EQ(clone.FrequencyPct(), 200);
    EXPECT_EQ(frequencyOf(clone), 44100u);

    clone.setCloneBuffer(nullptr);
    EXPECT_EQ(clone.BufferObject(), nullptr);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(WaveMixerTest, CloneBufferRefusesItselfAndCycles) {
    TSoundBuffer a, b, c;
    const auto refused = [](TSoundBuffer& target, TSoundBuffer* value, const char* text) {
        try {
            target.setCloneBuffer(value);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), text);
            EXPECT_STREQ(e.className(), "Exception");
        }
    };
    refused(a, &a, "Cannot assign self as parameter value");
    a.setCloneBuffer(&b);
    refused(b, &a, "Circular reference in assignment of CloneBuffer");
    EXPECT_EQ(b.CloneBuffer(), nullptr);
    b.setCloneBuffer(&c);
    refused(c, &a, "Circular reference in assignment of CloneBuffer");
    EXPECT_EQ(c.CloneBuffer(), nullptr);
    EXPECT_EQ(a.CloneBuffer(), &b);

    // A clone source without a buffer gives no buffer and no error.
    loadMixer();
    a.setWaveMixer(&mixer);
    a.setVolume(0);
    EXPECT_EQ(a.BufferObject(), nullptr);
}

TEST_F(WaveMixerTest, DestroyedMixerReadsNullAndTheNextOperationDropsTheBuffer) {
    auto owned = std::make_unique<TWaveMixer>();
    owned->Loaded();
    TSoundBuffer b;
    b.setWaveMixer(owned.get());
    b.LoadFromFile(writeWav(wavImage(1, 44100, ramp(10))));
    b.setVolume(0);
    ASSERT_NE(b.BufferObject(), nullptr);
    owned.reset();
    EXPECT_EQ(b.WaveMixer(), nullptr);
    EXPECT_NE(b.BufferObject(), nullptr);
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_EQ(b.BufferObject(), nullptr);
}

TEST_F(WaveMixerTest, ControlsFromTwoThreadsWhileRendering) {
    loadMixer();
    auto base = layer(ramp(4410));
    auto event = layer(ramp(441));
    base->setVolume(0);
    event->setVolume(0);
    std::atomic<bool> done{false};
    std::thread renderer([&] {
        while (!done)
            render(256);
    });
    std::thread scheduler([&] {
        base->PlayLooped();
        for (int i = 0; i < 300; ++i) {
            event->setPanning(static_cast<TPanning>((i * 37) % 20001 - 10000));
            event->Play();
            (void)event->IsPlaying();
            (void)base->Position();
        }
    });
    for (int i = 0; i < 300; ++i) {
        base->setVolume(static_cast<TVolume>(-(i % 100)));
        event->setVolume(static_cast<TVolume>(-(i % 50)));
        (void)event->Panning();
    }
    scheduler.join();
    base->Stop();
    event->Stop();
    done = true;
    renderer.join();
    EXPECT_FALSE(base->IsPlaying());
}
