#include <gtest/gtest.h>
#include <sndfile.h>

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "Pieces.h"
#include "Render.h"
#include "Wave.h"

namespace {

// The gain the media player gives FluidSynth when it plays MIDI files.
constexpr double kPlayerMidiGain = 0.4;

const QString kProgramDir = QStringLiteral(VERDANEL_PROGRAM_DIR);
const QString kMusicDir = kProgramDir + "/Music";

// The files the generator writes; the folder may hold others from earlier builds.
QStringList musicFiles() {
    QStringList files;
    for (const Piece& p : pieces())
        files << QString::fromStdString(p.fileName);
    return files;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Audio decode(const QString& path) {
    const QByteArray bytes = readAll(path);
    if (path.endsWith(".mid")) {
        return renderMidi(std::vector<uint8_t>(bytes.begin(), bytes.end()), VERDANEL_SOUNDFONT,
                          kPlayerMidiGain);
    }
    SF_INFO info{};
    SNDFILE* sf = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    if (!sf)
        return {};
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_MPEG);
    EXPECT_EQ(info.samplerate, kSampleRate);
    EXPECT_EQ(info.channels, 2);
    Audio audio(static_cast<size_t>(info.frames) * 2);
    audio.resize(static_cast<size_t>(sf_readf_float(sf, audio.data(), info.frames)) * 2);
    sf_close(sf);
    return audio;
}

// Each piece is decoded once for all the tests.
const Audio& decoded(const QString& file) {
    static std::map<QString, Audio> cache;
    auto it = cache.find(file);
    if (it == cache.end())
        it = cache.emplace(file, decode(kMusicDir + "/" + file)).first;
    return it->second;
}

double dB(double level) {
    return 20 * std::log10(std::max(level, 1e-9));
}

// The loudest moment: the highest RMS of any channel over 100 ms windows.
double loudestWindowDb(const Audio& audio) {
    const size_t window = kSampleRate / 10;
    double loudest = 0;
    for (size_t start = 0; start + window <= audio.size() / 2; start += window / 2)
        for (size_t ch = 0; ch < 2; ++ch) {
            double sum = 0;
            for (size_t i = start; i < start + window; ++i)
                sum += double(audio[2 * i + ch]) * audio[2 * i + ch];
            loudest = std::max(loudest, std::sqrt(sum / window));
        }
    return dB(loudest);
}

TEST(DefaultMusic, FolderHoldsTheCalmPiecesInBothFormatsUnderEightMegabytes) {
    const QStringList files = musicFiles();
    qint64 total = 0;
    for (const QString& f : files)
        total += QFileInfo(kMusicDir + "/" + f).size();
    for (const QString& f : files)
        EXPECT_TRUE(QFileInfo::exists(kMusicDir + "/" + f)) << f.toStdString();
    EXPECT_GE(files.size(), 5);
    EXPECT_GE(files.filter(QRegularExpression("\\.mid$")).size(), 4);
    EXPECT_GE(files.filter(QRegularExpression("\\.mp3$")).size(), 1);
    EXPECT_LT(total, 8 * 1024 * 1024);
}

TEST(DefaultMusic, PiecesDifferInKeyTempoAndInstrumentsAndStaySoft) {
    std::set<int> keys;
    std::set<double> tempi;
    std::set<std::vector<int>> bands;
    const auto all = pieces();
    for (const Piece& p : all) {
        keys.insert(p.style.tonic % 12);
        tempi.insert(p.style.bpm);
        const Score score = compose(p.style);
        std::vector<int> programs;
        for (const ::Part& part : score.parts) {
            programs.push_back(part.program);
            for (const Note& n : part.notes)
                EXPECT_LE(n.velocity, 72) << p.fileName << " " << part.name;
        }
        bands.insert(programs);
    }
    EXPECT_EQ(keys.size(), all.size());
    EXPECT_EQ(tempi.size(), all.size());
    EXPECT_EQ(bands.size(), all.size());
}

TEST(DefaultMusic, EveryPieceDecodesAndLastsTwoToFourMinutes) {
    for (const QString& f : musicFiles()) {
        SCOPED_TRACE(f.toStdString());
        const Audio& audio = decoded(f);
        const double seconds = double(audio.size()) / 2 / kSampleRate;
        EXPECT_GE(seconds, 120);
        EXPECT_LE(seconds, 240);
        float peak = 0;
        for (float s : audio)
            peak = std::max(peak, std::abs(s));
        EXPECT_GT(dB(peak), -40);  // audible
        EXPECT_LT(dB(peak), -3);   // never near clipping
    }
}

TEST(DefaultMusic, TheGeneratorWritesTheSameBytesAgain) {
    QTemporaryDir dir;
    QProcess gen;
    gen.start(MUSICGEN, {VERDANEL_SOUNDFONT, dir.path()});
    ASSERT_TRUE(gen.waitForFinished(240'000));
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
    for (const QString& f : musicFiles())
        EXPECT_TRUE(readAll(dir.filePath(f)) == readAll(kMusicDir + "/" + f)) << f.toStdString();
}

// A scene's base layer as the program plays it: the standard tags put back over
// the filler, at full volume or the scene's attenuation.
class BaseLayer : public TWave {
public:
    double rmsDb(const QString& path, double attenuationDb) {
        QByteArray image = readAll(path);
        if (image.size() < 44)
            return -200;
        image.replace(0, 4, "RIFF");
        image.replace(8, 7, "WAVEfmt");
        image.replace(36, 4, "data");
        QByteArray stored(4, 0);
        qToLittleEndian<int32_t>(static_cast<int32_t>(image.size()), stored.data());
        stored += image;
        QDataStream s(stored);
        ReadWaveData(s);
        double sum = 0;
        size_t n = 0;
        const uint8_t* p = SampleData();
        if (BitsPerSample() == 16) {
            for (uint32_t i = 0; i + 1 < WaveSize(); i += 2, ++n) {
                const double v = int16_t(p[i] | p[i + 1] << 8) / 32768.0;
                sum += v * v;
            }
        } else {
            for (uint32_t i = 0; i < WaveSize(); ++i, ++n) {
                const double v = (p[i] - 128) / 128.0;
                sum += v * v;
            }
        }
        return dB(std::sqrt(sum / std::max<size_t>(n, 1))) + attenuationDb;
    }
};

TEST(DefaultMusic, NoMomentIsMoreThanSixDecibelsAboveTheQuietestBaseLayer) {
    // The base loop of every scene, with the attenuation the scene gives it.
    const std::vector<std::pair<const char*, double>> bases = {
        {"A", 0}, {"H", 0}, {"B", 0}, {"F", 0}, {"D", 0}, {"G", 0}, {"E", 0}, {"C", -4}};
    double quietest = 0;
    for (const auto& [scene, attenuation] : bases) {
        const QString path = kProgramDir + "/DATA/" + scene + "000.001";
        if (!QFile::exists(path))
            GTEST_SKIP() << "no sound data yet: " << path.toStdString();
        BaseLayer layer;
        quietest = std::min(quietest, layer.rmsDb(path, attenuation));
    }
    for (const QString& f : musicFiles()) {
        const double loudest = loudestWindowDb(decoded(f));
        EXPECT_LE(loudest, quietest + 6) << f.toStdString();
    }
}

}  // namespace
