// Renders a 60 s excerpt of each scene through the program's own mixer (its capture sink, no
// device): the base layer looping and the events fired as the scheduler fires them, with the
// catalogue's pauses, bursts, layers, pans and layer volumes, each play varied as the program
// varies it (one take, its rate and level drawn), all from fixed seeds, so the excerpts come out
// the same each time. Writes scene1.wav .. scene8.wav into the output folder, and with
// sox a spectrogram of each (scene1.png ..).
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "audio/AudioOutput.h"
#include "audio/DSound.h"
#include "audio/WaveMixer.h"
#include "player/EventVariation.h"
#include "player/SceneCatalogue.h"

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 60.0;
constexpr double kPoll = 0.1;  // the scheduler's polling step

// The scheduler's draws, from a fixed seed: random(m) is uniform in 0..m-1.
class Draws {
public:
    int random(int m) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state_ >> 33) % static_cast<uint64_t>(m));
    }

private:
    uint64_t state_ = 0x5eed;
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

std::vector<float> renderScene(const SceneDefinition& scene, const QString& dataDir,
                               TWaveMixer& mixer, const QTemporaryDir& scratch) {
    std::vector<std::unique_ptr<TSoundBuffer>> layers;
    for (const char* path : scene.files) {
        if (!path) {
            break;
        }
        const QString name = QFileInfo(QString::fromUtf8(path)).fileName();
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
    if (scene.volumeLayer > 0) {
        layers[static_cast<size_t>(scene.volumeLayer - 1)]->setVolume(scene.volume);
    }

    auto& output = AudioOutput::instance();
    std::vector<float> frames;
    double now = 0.0;
    const auto renderUntil = [&](double seconds) {
        const auto target = static_cast<size_t>(std::min(seconds, kSeconds) * kRate) * 2;
        if (target > frames.size()) {
            const auto block = output.renderCapture((target - frames.size()) / 2);
            frames.insert(frames.end(), block.begin(), block.end());
        }
        now = std::max(now, seconds);
    };
    layers[0]->PlayLooped();
    Draws draws;
    EventVariation variation(0x5eed);
    size_t lastLayer = 2;
    const size_t events = layers.size() - 1;
    while (scene.hasEvents && now < kSeconds) {
        renderUntil(now + draws.random(scene.eventMaxSecs - scene.eventMinSecs) +
                    scene.eventMinSecs);
        const int burst = draws.random(scene.eventBurstMax) + 1;
        if (scene.panEvents) {
            const auto pan = static_cast<TPanning>((draws.random(4) - 2) * 1000);
            for (size_t k = 1; k < layers.size(); ++k) {
                layers[k]->setPanning(pan);
            }
        }
        for (int e = 0; e < burst && now < kSeconds; ++e) {
            // Each event waits for the first event layer to fall silent.
            while (layers[1]->IsPlaying() && now < kSeconds) {
                renderUntil(now + kPoll);
            }
            size_t k = 0;
            if (events > 1) {
                do {
                    k = static_cast<size_t>(draws.random(3));
                } while (k == lastLayer);
                lastLayer = k;
            }
            const EventVariation::Draw draw = variation.next(k, layers[k + 1]->TakeCount());
            layers[k + 1]->PlayTake(draw.take, draw.rate, draw.levelDb);
        }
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
        for (const SceneDefinition& scene : SceneCatalogue) {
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
