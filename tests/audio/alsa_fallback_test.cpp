#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/AlsaLibrary.h"
#include "audio/AudioOutput.h"
#include "audio/DSound.h"
#include "audio/WaveFormat.h"

#include "ToneBuffer.h"
#include "WaitFor.h"

// No sound server answers, and ALSA's default device takes only 48000 Hz and
// has no plug layer of its own (the test plugin, which records what it
// plays): the output falls back to ALSA and plays there, converted.
namespace {

std::mutex logMutex;
QStringList logLines;

void capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (context.category && std::strcmp(context.category, "verdanel.audio") == 0) {
        std::lock_guard guard(logMutex);
        logLines << message;
    }
}

QStringList logged() {
    std::lock_guard guard(logMutex);
    return logLines;
}

double amplitudeAt(const std::vector<int16_t>& stereo, double hz, double rate, size_t from,
                   size_t count) {
    double re = 0, im = 0;
    for (size_t i = 0; i < count; ++i) {
        const double x = stereo[2 * (from + i)] / 32768.0;
        re += x * std::cos(2 * M_PI * hz * static_cast<double>(i) / rate);
        im += x * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate);
    }
    return 2 * std::hypot(re, im) / static_cast<double>(count);
}

}  // namespace

TEST(AlsaFallback, ADeviceThatTakesOnly48000HzPlays) {
    QTemporaryDir dir;
    const QString recording = dir.filePath("played.raw");
    const QString threads = dir.filePath("threads.txt");
    QFile config(dir.filePath("asoundrc"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(
        QStringLiteral("pcm_type.only48 { lib \"%1\" }\n"
                       "pcm.!default { type only48 file \"%2\" threads \"%3\" underrun_ms 350 }\n")
            .arg(QStringLiteral(ONLY48_PLUGIN), recording, threads)
            .toUtf8());
    config.close();
    setenv("ALSA_CONFIG_PATH",
           ("/usr/share/alsa/alsa.conf:" + config.fileName()).toLocal8Bit().constData(), 1);
    QLoggingCategory::setFilterRules(QStringLiteral("verdanel.audio=true"));
    qInstallMessageHandler(capture);
    setenv("PULSE_SERVER", dir.filePath("no-server").toLocal8Bit().constData(), 1);

    LoadDirectSoundLibrary();
    ASSERT_TRUE(alsa::loaded());
    // The device itself refuses 44100 Hz.
    {
        const alsa::Api& a = alsa::api();
        snd_pcm_t* pcm = nullptr;
        ASSERT_EQ(a.snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0), 0);
        snd_pcm_hw_params_t* hw = nullptr;
        a.snd_pcm_hw_params_malloc(&hw);
        a.snd_pcm_hw_params_any(pcm, hw);
        unsigned rate = 44100;
        a.snd_pcm_hw_params_set_rate_near(pcm, hw, &rate, nullptr);
        EXPECT_EQ(rate, 48000u);
        a.snd_pcm_hw_params_free(hw);
        a.snd_pcm_close(pcm);
    }

    AudioOutput& output = AudioOutput::instance();
    output.setIdleTimeout(std::chrono::milliseconds(100));
    DirectSoundPtr device;
    ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
    const WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
    constexpr uint32_t kFrames = 44100 / 2;
    DSBUFFERDESC desc{DSBUFFERDESC_SIZE, 0x80E2, 2 * kFrames, 0, &format};
    DirectSoundBufferPtr tone;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &tone, nullptr), DS_OK);
    writeTone(tone, kFrames, 1000, 0.5);
    tone->SetVolume(0);
    tone->Play(0, 0, DSBPLAY_LOOPING);
    ASSERT_TRUE(waitFor([&] { return output.deviceOpen(); }));
    EXPECT_EQ(output.backend(), AudioOutput::Backend::Alsa);
    // The device's underrun is told while it plays on, not when it closes.
    const auto underrunLogged = [] {
        const QStringList log = logged();
        return std::any_of(log.begin(), log.end(),
                           [](const QString& line) { return line.contains("underrun"); });
    };
    EXPECT_TRUE(waitFor(underrunLogged)) << logged().join('\n').toStdString();
    EXPECT_TRUE(output.deviceOpen());
    EXPECT_EQ(output.underruns(), 1u);
    tone->Stop();
    EXPECT_TRUE(waitFor([&] { return !output.deviceOpen(); }));
    // The device was opened and closed by another thread than the one that
    // played on it (ALSA's open and close block).
    QFile threadsFile(threads);
    ASSERT_TRUE(waitFor([&] { return threadsFile.exists() && threadsFile.size() > 0; }));
    ASSERT_TRUE(threadsFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> ids = threadsFile.readAll().simplified().split(' ');
    ASSERT_EQ(ids.size(), 3);
    EXPECT_NE(ids[0].toInt(), ids[1].toInt());
    EXPECT_NE(ids[2].toInt(), ids[1].toInt());
    UnloadDirectSoundLibrary();

    // A 1 kHz tone at half scale, at 48000 Hz.
    QFile played(recording);
    ASSERT_TRUE(played.open(QIODevice::ReadOnly));
    const QByteArray raw = played.readAll();
    std::vector<int16_t> stereo(static_cast<size_t>(raw.size()) / 2);
    std::memcpy(stereo.data(), raw.constData(), 2 * stereo.size());
    const auto frames = stereo.size() / 2;
    size_t first = 0;
    while (first < frames && stereo[2 * first] == 0)
        ++first;
    ASSERT_GT(frames, first + 24000 / 2);
    EXPECT_NEAR(amplitudeAt(stereo, 1000, 48000, first + 4800, 9600), 0.5, 0.02);
}
