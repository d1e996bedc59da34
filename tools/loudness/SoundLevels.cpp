// Measures the scenes and the default music as the program plays them, and
// checks them against the listening standard of the data:
//
// - every scene's base layer, looping at its layer volume, within 2 LU
//   (integrated, BS.1770) of every other;
// - every event layer's loudest 400 ms, at its layer volume, between -8 and
//   +5 LU of its base layer's median momentary loudness;
// - a base layer's peak plus any of its events' peaks at most full scale, and
//   every data file at most -1 dBFS;
// - every piece of the Music folder, played to its end by the media player,
//   within 3 LU of the others and between -8 and +2 LU of the median base
//   layer.
//
// usage: sound_levels <program folder> [wav folder]
// Prints a table; exits 1 when a check fails. With a wav folder it also
// writes each piece, as the player renders it, to a WAV file.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Loudness.h"
#include "audio/AudioOutput.h"
#include "audio/DSound.h"
#include "audio/WaveMixer.h"
#include "core/ErrorReport.h"
#include "core/SystemMessage.h"
#include "media/MediaPlayer.h"
#include "player/PlayerCoreSeam.h"
#include "player/SceneCatalogue.h"

namespace {

constexpr int kRate = 44100;
constexpr size_t kBlock = 4096;

constexpr double kBedSpreadLu = 2.0;
constexpr double kEventBelowLu = -8.0;
constexpr double kEventAboveLu = 5.0;
constexpr double kFileCeilingDb = -1.0;
constexpr double kMusicSpreadLu = 3.0;
constexpr double kMusicBelowLu = -8.0;
constexpr double kMusicAboveLu = 2.0;

bool ok = true;

void verdict(bool pass, const char* what) {
    if (!pass) {
        std::printf("  FAILED: %s\n", what);
        ok = false;
    }
}

loudness::Channels split(const std::vector<float>& interleaved) {
    loudness::Channels channels(2);
    for (size_t i = 0; i + 1 < interleaved.size(); i += 2) {
        channels[0].push_back(interleaved[i]);
        channels[1].push_back(interleaved[i + 1]);
    }
    return channels;
}

std::vector<float> render(size_t frames) {
    std::vector<float> out;
    out.reserve(frames * 2);
    while (out.size() < frames * 2) {
        const auto block =
            AudioOutput::instance().renderCapture(std::min(kBlock, frames - out.size() / 2));
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

void writeWav(const QString& path, const std::vector<float>& frames) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (f) {
        sf_writef_float(f, frames.data(), sf_count_t(frames.size() / 2));
        sf_close(f);
    }
}

// The loudest sample of a data file as stored, in dBFS.
double filePeakDb(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0.0;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 44) {
        return 0.0;
    }
    // The samples: the data chunk alone (an event's takes are marked in a chunk after it).
    uint32_t dataSize = 0;
    std::memcpy(&dataSize, bytes.constData() + 40, 4);
    const qsizetype end = std::min<qsizetype>(bytes.size(), 44 + qsizetype(dataSize));
    int peak = 0;
    for (qsizetype i = 44; i + 1 < end; i += 2) {
        int16_t s;
        std::memcpy(&s, bytes.constData() + i, 2);
        peak = std::max(peak, std::abs(int(s)));
    }
    return loudness::gainToDb(peak / 32768.0);
}

struct Bed {
    loudness::Measure measure;
    double peak = 0;
};

// Plays a layer of the player on its own, as the scene set it up (volume, pan
// 0), and measures it: a base layer over one whole turn of its loop, an event
// from its start until it has fallen silent.
loudness::Measure playLayer(TSoundBuffer& layer, bool looped) {
    const size_t frames = layer.WaveSize() / (2u * std::max<uint16_t>(layer.Channels(), 1));
    std::vector<float> frames_;
    if (looped) {
        layer.PlayLooped();
        frames_ = render(frames);
    } else {
        layer.Play();
        while (layer.IsPlaying()) {
            const auto block = render(kBlock);
            frames_.insert(frames_.end(), block.begin(), block.end());
        }
    }
    layer.Stop();
    return loudness::measure(split(frames_), kRate, looped);
}

std::vector<Bed> checkScenes(const QString& programDir) {
    // The player works on a copy of the data files: loading rewrites their headers.
    QTemporaryDir copy;
    QDir(copy.path()).mkpath(QStringLiteral("DATA"));
    for (const char* name : DataFileNames) {
        QFile::copy(programDir + QLatin1Char('/') + QString::fromUtf8(name),
                    copy.filePath(QString::fromUtf8(name)));
    }
    PlayerCore player(copy.path() + QLatin1Char('/'));
    runHandler([&] { player.startUp(); });
    const PlayerCoreSeam parts(player);
    TSoundBuffer* layers[] = {parts.SoundBuffer1, parts.SoundBuffer2, parts.SoundBuffer3,
                              parts.SoundBuffer4};
    std::vector<Bed> beds;
    std::printf("%-20s %-9s %9s %9s %9s %9s %9s %9s\n", "scene", "layer", "integr.", "median",
                "loudest", "over bed", "peak", "file pk");
    for (unsigned scene = 1; scene <= 8; ++scene) {
        const SceneDefinition& def = SceneCatalogue[scene - 1];
        player.selectScene(scene);
        Bed bed;
        bed.measure = playLayer(*layers[0], true);
        bed.peak = bed.measure.peak;
        const double median = bed.measure.medianMomentary();
        std::printf("%-20s %-9s %9.1f %9.1f %9.1f %9s %9.1f %9.1f\n", def.title, def.files[0] + 5,
                    bed.measure.integrated, median, bed.measure.loudestMomentary(), "",
                    loudness::gainToDb(bed.peak), filePeakDb(programDir + "/" + def.files[0]));
        verdict(filePeakDb(programDir + "/" + def.files[0]) <= kFileCeilingDb,
                "the file peaks above -1 dBFS");
        for (size_t k = 1; k < def.files.size(); ++k) {
            if (!def.files[k]) {
                continue;
            }
            const loudness::Measure event = playLayer(*layers[k], false);
            const double over = event.loudestMomentary() - median;
            const double filePeak = filePeakDb(programDir + "/" + def.files[k]);
            std::printf("%-20s %-9s %9s %9s %9.1f %+9.1f %9.1f %9.1f\n", "", def.files[k] + 5, "",
                        "", event.loudestMomentary(), over, loudness::gainToDb(event.peak),
                        filePeak);
            verdict(over >= kEventBelowLu && over <= kEventAboveLu,
                    "the event's loudest 400 ms are not within -8..+5 LU of its bed's median");
            verdict(bed.peak + event.peak <= 1.0,
                    "the bed's peak and the event's peak add up above full scale");
            verdict(filePeak <= kFileCeilingDb, "the file peaks above -1 dBFS");
        }
        beds.push_back(bed);
    }
    const auto [quietest, loudest] = std::minmax_element(
        beds.begin(), beds.end(),
        [](const Bed& a, const Bed& b) { return a.measure.integrated < b.measure.integrated; });
    const double spread = loudest->measure.integrated - quietest->measure.integrated;
    std::printf("base layers: %.1f LU from the quietest to the loudest (at most %.0f)\n", spread,
                kBedSpreadLu);
    verdict(spread <= kBedSpreadLu, "the base layers differ by more than 2 LU");
    return beds;
}

struct Played {
    std::vector<float> frames;
    bool reachedEnd = false;
};

// Plays the file to its end as the output would, as fast as the decoder goes.
Played playToTheEnd(const QString& path) {
    TMediaPlayer player;
    Played result;
    bool noticed = false;
    QObject::connect(&player, &TMediaPlayer::notified, [&] {
        noticed = true;
        result.reachedEnd = player.NotifyValue() == TMPNotifyValues::nvSuccessful &&
                            player.Position() == player.Length();
    });
    player.setFileName(path);
    player.Open();
    player.setNotify(true);
    player.Play();
    while (!noticed) {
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
    return result;
}

void checkMusic(const QString& programDir, const QString& wavDir, double medianBed) {
    std::printf("\n%-20s %8s %9s %9s %9s\n", "piece", "heard", "integr.", "over bed", "peak");
    QDir music(programDir + QStringLiteral("/Music"));
    std::vector<double> levels;
    for (const QString& name : music.entryList(QDir::Files, QDir::Name)) {
        const Played p = playToTheEnd(music.filePath(name));
        const loudness::Measure m = loudness::measure(split(p.frames), kRate, false);
        const double over = m.integrated - medianBed;
        std::printf("%-20s %7.1fs %9.1f %+9.1f %9.1f\n", qPrintable(name),
                    double(p.frames.size()) / 2 / kRate, m.integrated, over,
                    loudness::gainToDb(m.peak));
        verdict(p.reachedEnd, "the piece does not play to its end with a completion notice");
        verdict(over >= kMusicBelowLu && over <= kMusicAboveLu,
                "the piece is not within -8..+2 LU of the median base layer");
        levels.push_back(m.integrated);
        if (!wavDir.isEmpty()) {
            QDir().mkpath(wavDir);
            writeWav(wavDir + QLatin1Char('/') + QFileInfo(name).completeBaseName() + ".wav",
                     p.frames);
        }
    }
    if (!levels.empty()) {
        const auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
        std::printf("music: %.1f LU from the quietest piece to the loudest (at most %.0f)\n",
                    *hi - *lo, kMusicSpreadLu);
        verdict(*hi - *lo <= kMusicSpreadLu, "the pieces differ by more than 3 LU");
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: sound_levels <program folder> [wav folder]\n");
        return 2;
    }
    const QString programDir = QString::fromLocal8Bit(argv[1]);
    const QString wavDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    setSystemMessageHandler([](const QString&, const QString& text, MessageIcon) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    AudioOutput::instance().useCaptureSink(true);
    LoadDirectSoundLibrary();

    const std::vector<Bed> beds = checkScenes(programDir);
    std::vector<double> integrated;
    for (const Bed& bed : beds) {
        integrated.push_back(bed.measure.integrated);
    }
    std::nth_element(integrated.begin(), integrated.begin() + integrated.size() / 2,
                     integrated.end());
    checkMusic(programDir, wavDir, integrated[integrated.size() / 2]);
    std::printf("\nlistening standard: %s\n", ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}
