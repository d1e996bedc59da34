#include <gtest/gtest.h>

#include "MediaTestFiles.h"
#include "media/MediaError.h"
#include "media/MidiDuration.h"
#include "media/MusicDecoder.h"

#include <QTemporaryDir>

#include <sys/stat.h>

#include <sndfile.h>

#include <cmath>

using namespace mediatest;

namespace {

std::vector<float> decodeAll(MusicDecoder& decoder) {
    std::vector<float> all;
    std::vector<float> block(2 * 1000);
    while (size_t got = decoder.read(block.data(), 1000)) {
        all.insert(all.end(), block.begin(), block.begin() + std::ptrdiff_t(2 * got));
    }
    return all;
}

struct FormatCase {
    const char* name;
    int format;
    int rate;
    int channels;
    bool mp3;
    int toleranceMs;  // encoder delay and padding of lossy formats
};

class DecodeFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DecodeFormat, GivesTheWholeSineAsStereoAt44100) {
    const FormatCase& c = GetParam();
    QTemporaryDir dir;
    const double seconds = 1.0, hz = 441.0;
    const QString wav = dir.filePath("tone.wav");
    QString path = dir.filePath(c.name);
    writeSine(c.mp3 ? wav : path, c.format, c.rate, c.channels, seconds, hz);
    if (c.mp3) {
        encodeMp3(wav, path);
    }
    const auto decoder = openMusicDecoder(path);
    EXPECT_NEAR(decoder->lengthMs(), 1000, c.toleranceMs);
    const std::vector<float> frames = decodeAll(*decoder);
    EXPECT_NEAR(double(frames.size()) / 2, seconds * 44100, c.toleranceMs * 44.1);
    // The pitch survives any resampling: 441 Hz crosses zero 882 times a second.
    EXPECT_NEAR(zeroCrossings(frames, 0), 2 * hz * seconds, 6);
    const size_t mid = frames.size() / 2 & ~size_t(1);
    const float expectedRight = c.channels == 1 ? frames[mid] : -frames[mid];
    EXPECT_NEAR(frames[mid + 1], expectedRight, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DecodeFormat,
    ::testing::Values(FormatCase{"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, false, 0},
                      FormatCase{"b.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, false, 5},
                      FormatCase{"c.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2, false, 5},
                      FormatCase{"d.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1, false, 30},
                      FormatCase{"f.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 2, false, 30},
                      FormatCase{"e.mp3", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, true, 80}),
    [](const auto& info) {
        std::string n = info.param.name;
        return n.substr(2) + std::to_string(info.param.rate);
    });

TEST(DecodeWav, PlaysEverySampleFromFirstToLast) {
    QTemporaryDir dir;
    const QString path = dir.filePath("exact.wav");
    writeSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 0.25, 1000);
    SF_INFO info{};
    SNDFILE* f = sf_open(path.toUtf8().constData(), SFM_READ, &info);
    std::vector<float> expected(size_t(info.frames) * 2);
    sf_readf_float(f, expected.data(), info.frames);
    sf_close(f);
    const auto decoder = openMusicDecoder(path);
    EXPECT_EQ(decodeAll(*decoder), expected);
    EXPECT_EQ(decoder->read(expected.data(), 10), 0u);
}

TEST(DecodeMidi, RendersTheNotesWithTheSoundFont) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tune.mid");
    writeFile(path, midiFile(2, 300000));  // two quarters of 0.3 s
    const auto decoder = openMusicDecoder(path);
    EXPECT_EQ(decoder->lengthMs(), 600);
    const std::vector<float> frames = decodeAll(*decoder);
    const double seconds = double(frames.size()) / 2 / 44100;
    EXPECT_GE(seconds, 0.6);
    EXPECT_LE(seconds, 0.6 + 3.1);
    float peak = 0;
    for (size_t i = 0; i < 2 * 44100 * 6 / 10; ++i) {
        peak = std::max(peak, std::abs(frames[i]));
    }
    EXPECT_GT(peak, 0.01f);
}

struct ErrorCase {
    const char* name;
    QByteArray content;  // empty: nothing is written
    bool folder;
    const char* soundFont;
    const char* reason;
    bool fifo = false;
};

class DecodeError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DecodeError, NamesTheFileAndTheReason) {
    const ErrorCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(c.name);
    if (c.folder) {
        QDir().mkdir(path);
    } else if (c.fifo) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (!c.content.isEmpty()) {
        writeFile(path, c.content);
    }
    try {
        openMusicDecoder(path, c.soundFont);
        FAIL() << "no error for " << c.name;
    } catch (const EMCIDeviceError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot play \"%1\": ").arg(path)))
            << e.what();
        EXPECT_TRUE(e.Message().contains(QLatin1String(c.reason))) << e.what();
        // One full stop, also after a library's own sentence.
        EXPECT_FALSE(e.Message().endsWith(QLatin1String(".)."))) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, DecodeError,
    ::testing::Values(
        ErrorCase{"missing.mp3", {}, false, kDefaultSoundFont, "the file does not exist"},
        ErrorCase{"old.wav", {}, true, kDefaultSoundFont, "it is a folder"},
        ErrorCase{"text.mp3", "just some text, no sound", false, kDefaultSoundFont,
                  "not a sound file that can be played"},
        // Opening it must not wait for a writer.
        ErrorCase{"pipe.mp3", {}, false, kDefaultSoundFont, "it is not a regular file", true},
        ErrorCase{"cut.mid", QByteArray("MThd\0\0\0\6\0\0\0\1\1\xE0MTrk\0\0\0\x40", 22), false,
                  kDefaultSoundFont, "the MIDI data is damaged"},
        ErrorCase{"tune.mid", midiFile(1), false, "/nonexistent/gm.sf2",
                  "no General MIDI SoundFont is installed at /nonexistent/gm.sf2"}),
    [](const auto& info) {
        std::string n = info.param.name;
        return n.substr(0, n.find('.'));
    });

QByteArray smf(uint16_t division, const QByteArray& track) {
    QByteArray out("MThd\0\0\0\6\0\0\0\1", 12);
    out.append(char(division >> 8)).append(char(division & 0xFF)).append("MTrk");
    const auto n = uint32_t(track.size());
    out.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return out + track;
}

TEST(MidiDuration, FollowsTempoChangesRunningStatusAndTimecode) {
    // 480 ticks at 120 bpm, a change to 60 bpm, 480 more ticks, with running
    // status on the note off and a sysex in between: 0.5 s + 1 s.
    const QByteArray tempoChange(
        "\x00\x90\x3C\x64"
        "\x83\x60\xFF\x51\x03\x0F\x42\x40"
        "\x00\xF0\x02\x7E\xF7"
        "\x83\x60\x3C\x00"
        "\x00\xFF\x2F\x00",
        25);
    EXPECT_EQ(midiDurationMs(smf(480, tempoChange)), 1500);
    // 25 frames of 40 ticks a second: 1000 ticks are one second.
    const QByteArray timecode("\x87\x68\xFF\x2F\x00", 5);
    EXPECT_EQ(midiDurationMs(smf(0xE728, timecode)), 1000);
    EXPECT_EQ(midiDurationMs(midiFile(3, 250000)), 750);
}

TEST(MidiDuration, RefusesDataThatIsNotAStandardMidiFile) {
    EXPECT_EQ(midiDurationMs("RIFF1234WAVEfmt "), std::nullopt);
    EXPECT_EQ(midiDurationMs(smf(480, QByteArray("\x00\x3C\x64", 3))), std::nullopt);
    EXPECT_EQ(midiDurationMs(midiFile(2).chopped(3)), std::nullopt);
}

// The slowest tempo at one tick a quarter note, and two million of the
// longest pauses: more milliseconds than a 64-bit count holds.
TEST(MidiDuration, AFileClaimingMoreTimeThanFitsIsClamped) {
    QByteArray track("\x00\xFF\x51\x03\xFF\xFF\xFF\x00\x90\x3C\x64", 11);
    const QByteArray longest("\xFF\xFF\xFF\x7F\x3C\x64", 6);  // running status
    track.reserve(track.size() + 2'100'000 * longest.size() + 4);
    for (int i = 0; i < 2'100'000; ++i) {
        track += longest;
    }
    track += QByteArray("\x00\xFF\x2F\x00", 4);
    EXPECT_EQ(midiDurationMs(smf(1, track)), int64_t{1} << 62);
}

}  // namespace
