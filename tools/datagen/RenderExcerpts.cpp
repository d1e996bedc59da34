// Renders a 10 s excerpt of each scene through the program's own mixer (its capture sink, no
// device): the base layer looping and a few events at the scene's layer volumes and pans, as
// the scheduler plays them. Writes scene1.wav .. scene8.wav into the output folder, and with sox
// a spectrogram of each (scene1.png ..).
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "AudioOutput.h"
#include "DSound.h"
#include "WaveMixer.h"

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 10.0;

struct Event {
    double at;    // seconds into the excerpt
    int layer;    // 2..4: SoundBuffer2..4
    int16_t pan;  // one of the scheduler's pans
};

struct Scene {
    const char* title;
    std::vector<const char*> files;  // layer 1 first
    std::vector<std::pair<int, int16_t>> volumes;
    std::vector<Event> events;
};

// Events come closer together than the scheduler's pauses would bring them, so that ten
// seconds show each of the scene's sounds.
const Scene kScenes[] = {
    {"Tranquil Stream",
     {"A000.001", "A000.002"},
     {{2, -2500}},
     {{1.5, 2, -1000}, {3.7, 2, -1000}, {7.4, 2, 0}}},
    {"Magestic Waterfall",
     {"H000.001", "H000.002"},
     {{2, -400}},
     {{2.0, 2, -2000}, {6.5, 2, 1000}}},
    {"Deserted Beach", {"B000.001", "B000.002"}, {}, {{3.0, 2, 0}}},
    {"Winter Rain", {"F000.001", "F000.002"}, {{2, -1000}}, {{2.0, 2, -1000}}},
    {"Tropical Jungle",
     {"D000.001", "D000.002", "D000.003", "D000.004"},
     {},
     {{1.0, 2, -1000}, {4.0, 3, 1000}, {7.6, 4, -2000}}},
    {"Thunder Storm",
     {"G000.001", "G000.002", "G000.003", "G000.004"},
     {},
     {{0.5, 2, 0}, {5.0, 4, -1000}}},
    {"Summer Night",
     {"E000.001", "E000.002", "E000.003", "E000.004"},
     {},
     {{1.0, 2, -2000}, {3.5, 4, 1000}, {7.0, 3, 0}}},
    {"Relaxed Heartbeat", {"C000.001"}, {{1, -400}}, {}},
};

// The program's own header restore: the standard tags back over the filler.
bool copyWithTags(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    QByteArray image = in.readAll();
    if (image.size() < 44) {
        return false;
    }
    image.replace(0, 4, "RIFF").replace(8, 7, "WAVEfmt").replace(36, 4, "data");
    QFile out(to);
    return out.open(QIODevice::WriteOnly) && out.write(image) == image.size();
}

bool writeWav(const QString& path, const std::vector<float>& frames) {
    QByteArray data;
    data.reserve(static_cast<qsizetype>(frames.size() * 2));
    for (const float s : frames) {
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        char le[2];
        qToLittleEndian(v, le);
        data.append(le, 2);
    }
    QByteArray header("RIFF....WAVEfmt ");
    const auto put = [&header](auto v) {
        char le[sizeof v];
        qToLittleEndian(v, le);
        header.append(le, sizeof v);
    };
    qToLittleEndian<uint32_t>(static_cast<uint32_t>(36 + data.size()), header.data() + 4);
    put(uint32_t{16});
    put(uint16_t{1});
    put(uint16_t{2});
    put(uint32_t{kRate});
    put(uint32_t{kRate * 4});
    put(uint16_t{4});
    put(uint16_t{16});
    header.append("data");
    put(static_cast<uint32_t>(data.size()));
    QFile out(path);
    return out.open(QIODevice::WriteOnly) &&
           out.write(header + data) == header.size() + data.size();
}

std::vector<float> renderScene(const Scene& scene, const QString& dataDir, TWaveMixer& mixer,
                               const QTemporaryDir& scratch) {
    std::vector<std::unique_ptr<TSoundBuffer>> layers;
    for (const char* name : scene.files) {
        const QString copy = scratch.filePath(name);
        if (!copyWithTags(QDir(dataDir).filePath(name), copy)) {
            throw Exception(QStringLiteral("Cannot open file %1").arg(name));
        }
        auto layer = std::make_unique<TSoundBuffer>();
        layer->setWaveMixer(&mixer);
        layer->LoadFromFile(copy);
        layer->setVolume(0);
        layers.push_back(std::move(layer));
    }
    for (const auto& [layer, volume] : scene.volumes) {
        layers[static_cast<size_t>(layer - 1)]->setVolume(static_cast<TVolume>(volume));
    }

    auto& output = AudioOutput::instance();
    std::vector<float> frames;
    const auto renderUntil = [&](double seconds) {
        const auto target = static_cast<size_t>(seconds * kRate) * 2;
        if (target > frames.size()) {
            const auto block = output.renderCapture((target - frames.size()) / 2);
            frames.insert(frames.end(), block.begin(), block.end());
        }
    };
    layers[0]->PlayLooped();
    for (const Event& event : scene.events) {
        renderUntil(event.at);
        TSoundBuffer& layer = *layers[static_cast<size_t>(event.layer - 1)];
        layer.setPanning(event.pan);
        layer.Play();
    }
    renderUntil(kSeconds);
    for (auto& layer : layers) {
        layer->Stop();
    }
    return frames;
}

void drawSpectrogram(const QString& wav, const QString& png, const QString& title) {
    QProcess sox;
    sox.start(QStringLiteral("sox"),
              {wav, QStringLiteral("-n"), QStringLiteral("spectrogram"), QStringLiteral("-x"),
               QStringLiteral("1000"), QStringLiteral("-t"), title, QStringLiteral("-o"), png});
    if (!sox.waitForFinished(60000) || sox.exitStatus() != QProcess::NormalExit ||
        sox.exitCode() != 0) {
        throw Exception(QStringLiteral("sox could not draw %1").arg(png));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <DATA folder> <output folder>\n", argv[0]);
        return 2;
    }
    const QString dataDir = QString::fromLocal8Bit(argv[1]);
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);
    QTemporaryDir scratch;
    LoadDirectSoundLibrary();
    AudioOutput::instance().useCaptureSink(true);
    int status = 0;
    try {
        TWaveMixer mixer;
        mixer.Loaded();
        int number = 1;
        for (const Scene& scene : kScenes) {
            const auto frames = renderScene(scene, dataDir, mixer, scratch);
            const QString base = QDir(outDir).filePath(QStringLiteral("scene%1").arg(number++));
            if (!writeWav(base + ".wav", frames)) {
                throw Exception(QStringLiteral("Cannot write %1.wav").arg(base));
            }
            drawSpectrogram(base + ".wav", base + ".png", QString::fromUtf8(scene.title));
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], qPrintable(e.Message()));
        status = 1;
    }
    AudioOutput::instance().useCaptureSink(false);
    AudioOutput::instance().shutdown();
    return status;
}
