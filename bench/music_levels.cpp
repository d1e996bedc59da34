// Plays every piece of a Music folder to its end through the program's media
// player on the capture sink, faster than real time, and every scene's base
// layer as the program plays it; prints their levels and how far the loudest
// moment of each piece rises above each base layer. With an output folder it
// also writes each piece, as the player renders it, to a WAV file.
//
// usage: music_levels <program folder> [wav folder]
// Exits 1 when a piece does not play to its end with a completion notice or
// rises more than 6 dB above the quietest base layer.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "AudioOutput.h"
#include "DSound.h"
#include "MediaPlayer.h"
#include "MessageBox.h"
#include "SceneCatalogue.h"
#include "SystemMessage.h"
#include "TForm1.h"
#include "WaveMixer.h"

namespace {

constexpr size_t kRate = 44100;
constexpr size_t kBlock = 4096;
constexpr double kAllowedDb = 6;

double dB(double level) {
    return 20 * std::log10(std::max(level, 1e-9));
}

double rmsDb(const std::vector<float>& frames) {
    double sum = 0;
    for (float s : frames) {
        sum += double(s) * s;
    }
    return dB(std::sqrt(sum / double(std::max<size_t>(frames.size(), 1))));
}

// The loudest moment: the highest RMS of either channel over 100 ms windows.
double loudestWindowDb(const std::vector<float>& frames) {
    const size_t window = kRate / 10;
    double loudest = 0;
    for (size_t start = 0; start + window <= frames.size() / 2; start += window / 2) {
        for (size_t ch = 0; ch < 2; ++ch) {
            double sum = 0;
            for (size_t i = start; i < start + window; ++i) {
                sum += double(frames[2 * i + ch]) * frames[2 * i + ch];
            }
            loudest = std::max(loudest, std::sqrt(sum / window));
        }
    }
    return dB(loudest);
}

void writeWav(const QString& path, const std::vector<float>& frames) {
    SF_INFO info{};
    info.samplerate = int(kRate);
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (f) {
        sf_writef_float(f, frames.data(), sf_count_t(frames.size() / 2));
        sf_close(f);
    }
}

struct Played {
    std::vector<float> frames;
    bool noticed = false;
    bool reachedEnd = false;
    double seconds = 0;  // wall-clock time to render it
    int64_t lengthMs = 0;
};

// Plays the file to its end as the output would, as fast as the decoder goes.
Played playToTheEnd(const QString& path) {
    TMediaPlayer player;
    Played result;
    QObject::connect(&player, &TMediaPlayer::notified, [&] {
        result.noticed = true;
        result.reachedEnd = player.NotifyValue() == TMPNotifyValues::nvSuccessful &&
                            player.Position() == player.Length();
    });
    QElapsedTimer clock;
    clock.start();
    player.setFileName(path);
    player.Open();
    result.lengthMs = player.Length();
    player.setNotify(true);
    player.Play();
    while (!result.noticed) {
        QCoreApplication::processEvents();
        if (player.QueuedFrames() >= kBlock) {
            const auto block = AudioOutput::instance().renderCapture(kBlock);
            result.frames.insert(result.frames.end(), block.begin(), block.end());
        } else {
            std::this_thread::yield();
        }
    }
    const auto tail = AudioOutput::instance().renderCapture(player.QueuedFrames());
    result.frames.insert(result.frames.end(), tail.begin(), tail.end());
    result.seconds = double(clock.elapsed()) / 1000;
    return result;
}

// The base layer of every scene at its default level, as the form plays it.
// The form works on a copy of the data files: loading rewrites their headers.
std::vector<double> baseLayerLevels(const QString& programDir) {
    QTemporaryDir copy;
    QDir(copy.path()).mkpath(QStringLiteral("DATA"));
    for (const char* name : DataFileNames) {
        QFile::copy(programDir + QLatin1Char('/') + QString::fromUtf8(name),
                    copy.filePath(QString::fromUtf8(name)));
    }
    setMessageHandler([](const QString&) {});
    TForm1 form(copy.path() + QLatin1Char('/'));
    std::vector<double> levels;
    for (unsigned scene = 1; scene <= 8; ++scene) {
        form.SelectSound(scene);
        form.SoundBuffer1->PlayLooped();
        std::vector<float> frames;
        for (size_t done = 0; done < 20 * kRate; done += kBlock) {
            const auto block = AudioOutput::instance().renderCapture(kBlock);
            frames.insert(frames.end(), block.begin(), block.end());
        }
        form.SoundBuffer1->Stop();
        levels.push_back(rmsDb(frames));
    }
    setMessageHandler(nullptr);
    return levels;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A runtime folder of its own: a running player must not make this
    // measurement's form a second copy that ends at once.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: music_levels <program folder> [wav folder]\n");
        return 2;
    }
    const QString programDir = QString::fromLocal8Bit(argv[1]);
    const QString wavDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    setSystemMessageHandler([](const QString&, const QString& text, MessageIcon) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    AudioOutput::instance().useCaptureSink(true);
    LoadDirectSoundLibrary();

    const std::vector<double> bases = baseLayerLevels(programDir);
    const double quietest = *std::min_element(bases.begin(), bases.end());
    std::printf("%-22s %10s\n", "base layer", "RMS dBFS");
    for (unsigned scene = 1; scene <= 8; ++scene) {
        std::printf("%-22s %10.1f\n", SceneCatalogue[scene - 1].title, bases[scene - 1]);
    }

    bool ok = true;
    std::printf("\n%-20s %7s %7s %6s %8s %8s %8s %8s %8s\n", "piece", "length", "heard", "notice",
                "x real", "RMS", "peak", "loudest", "over");
    QDir music(programDir + QStringLiteral("/Music"));
    for (const QString& name : music.entryList(QDir::Files, QDir::Name)) {
        const Played p = playToTheEnd(music.filePath(name));
        float peak = 0;
        for (float s : p.frames) {
            peak = std::max(peak, std::abs(s));
        }
        const double heard = double(p.frames.size()) / 2 / kRate;
        const double loudest = loudestWindowDb(p.frames);
        const double over = loudest - quietest;
        std::printf("%-20s %6.1fs %6.1fs %6s %7.0fx %8.1f %8.1f %8.1f %+8.1f\n", qPrintable(name),
                    double(p.lengthMs) / 1000, heard, p.reachedEnd ? "end" : "NO",
                    heard / std::max(p.seconds, 1e-3), rmsDb(p.frames), dB(peak), loudest, over);
        ok = ok && p.reachedEnd && over <= kAllowedDb;
        if (!wavDir.isEmpty()) {
            QDir().mkpath(wavDir);
            writeWav(wavDir + QLatin1Char('/') + QFileInfo(name).completeBaseName() + ".wav",
                     p.frames);
        }
    }
    std::printf("\nloudest 100 ms window over the quietest base layer; allowed %+.0f dB: %s\n",
                kAllowedDb, ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}
