#include <gtest/gtest.h>
#include <sndfile.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "Pieces.h"
#include "Render.h"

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

TEST(DefaultMusic, EveryNoteIsInTheScaleAndTheCloseIsAMajorOrMinorChord) {
    for (const Piece& p : pieces()) {
        SCOPED_TRACE(p.fileName);
        const Score score = compose(p.style);
        for (const ::Part& part : score.parts)
            for (const Note& n : part.notes)
                EXPECT_TRUE(inMode(p.style, n.key)) << part.name << " key " << int(n.key);
        // The chord before the last tonic: its fifth is perfect.
        const int degree = cadenceDegree(p.style);
        const int root = p.style.mode[static_cast<size_t>(degree)];
        const int fifth = p.style.mode[static_cast<size_t>((degree + 4) % 7)];
        EXPECT_EQ((fifth - root + 12) % 12, 7) << "degree " << degree;
    }
}

TEST(DefaultMusic, NoTwoNotesAreHeldAMinorSecondOrNinthApart) {
    constexpr uint32_t kHalfBeat = Score::kTicksPerBeat / 2;
    for (const Piece& p : pieces()) {
        SCOPED_TRACE(p.fileName);
        const Score score = compose(p.style);
        std::vector<Sounding> all;
        for (const ::Part& part : score.parts) {
            const auto notes = sounding(part, score.endTick);
            all.insert(all.end(), notes.begin(), notes.end());
        }
        int clashes = 0;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                const uint32_t from = std::max(all[i].from, all[j].from);
                const uint32_t to = std::min(all[i].to, all[j].to);
                const int apart = std::abs(all[i].key - all[j].key);
                if (to > from && to - from >= kHalfBeat && (apart == 1 || apart == 13))
                    ++clashes;
            }
        EXPECT_EQ(clashes, 0);
    }
}

// How loud the pieces play beside the scenes is checked by sound_levels_check.

}  // namespace
