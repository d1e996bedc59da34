#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "CueChunk.h"
#include "audio/FileImage.h"
#include "audio/Wave.h"

// The system sound player replaced at link time, so that what TWave hands over
// can be seen.
namespace {
struct Handed {
    std::shared_ptr<const QByteArray> image;
    bool loop;
    bool waited;
};
std::vector<Handed> handed;
}  // namespace

namespace systemsound {
void play(std::shared_ptr<const QByteArray> image, bool loop) {
    handed.push_back({std::move(image), loop, false});
}
void playSync(std::shared_ptr<const QByteArray> image) {
    handed.push_back({std::move(image), false, true});
}
void stop() {}
}  // namespace systemsound

namespace {

// Exposes what a subclass sees.
class ProbeWave : public TWave {
public:
    using TWave::SampleData;
    using TWave::WaveImage;
    using TWave::WaveImageSize;
    qsizetype sampleOffset() const {
        return SampleData() - reinterpret_cast<const uint8_t*>(WaveImage()->constData());
    }
};

QByteArray le32(uint32_t v) {
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>(v >> (8 * i));
    return b;
}

QByteArray le16(uint16_t v) {
    return le32(v).left(2);
}

QByteArray chunk(const char* id, const QByteArray& payload, std::optional<uint32_t> size = {}) {
    QByteArray c = QByteArray(id, 4) + le32(size.value_or(payload.size())) + payload;
    if (payload.size() % 2)
        c += '\0';
    return c;
}

QByteArray fmtPayload(uint16_t tag = 1, uint16_t channels = 2, uint32_t rate = 44100,
                      uint16_t bits = 16) {
    const uint16_t align = channels * bits / 8;
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}

QByteArray samples(int n) {
    QByteArray s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>(i * 7 + 1);
    return s;
}

QByteArray riff(const QByteArray& body, const char* form = "WAVE") {
    return QByteArray("RIFF") + le32(body.size() + 4) + form + body;
}

const QByteArray kFmt = chunk("fmt ", fmtPayload());
const QByteArray kData = chunk("data", samples(100));
const QByteArray kCanonical = riff(kFmt + kData);

struct Case {
    const char* name;
    QByteArray image;
    const char* error;       // nullptr: loads
    qsizetype sampleOffset;  // when it loads
    uint32_t waveSize;       // when it loads
    bool formatSet;
};

std::vector<Case> cases() {
    const QByteArray list = chunk("LIST", "odd");  // 3 bytes + pad
    const QByteArray fact = chunk("fact", le32(25));
    return {
        {"canonical", kCanonical, nullptr, 52, 92, true},
        {"LIST before fmt", riff(list + kFmt + kData), nullptr, 64, 92, true},
        {"fact between fmt and data", riff(kFmt + fact + kData), nullptr, 64, 92, true},
        {"odd LIST between", riff(kFmt + list + kData), nullptr, 64, 92, true},
        {"LIST after data", riff(kFmt + kData + list), nullptr, 52, 92, true},
        {"chunk ahead of the RIFF form", chunk("JUNK", "12345") + kCanonical, nullptr, 66, 92,
         true},
        {"RIFF of another form first", riff(kFmt, "AVI ") + kCanonical, nullptr, 52 + 36, 92, true},
        {"fmt of 18 bytes", riff(chunk("fmt ", fmtPayload() + le16(0)) + kData), nullptr, 54, 92,
         true},
        {"format tag 3", riff(chunk("fmt ", fmtPayload(3)) + kData), nullptr, 52, 92, true},
        {"data of exactly 8 bytes", riff(kFmt + chunk("data", samples(8))), nullptr, 52, 0, true},
        {"odd data at the very end without pad", riff(kFmt + chunk("data", samples(9))).chopped(1),
         nullptr, 52, 1, true},
        // Read into memory of two sorts: small pages, and huge ones from 1 MiB on.
        {"just under 1 MiB", riff(kFmt + chunk("data", samples((1 << 20) - 100))), nullptr, 52,
         (1 << 20) - 108, true},
        {"a bed of 3 MiB", riff(kFmt + chunk("data", samples(3 << 20))), nullptr, 52, (3 << 20) - 8,
         true},
        {"empty image", QByteArray(), "Could not open Wave File", 0, 0, false},
        {"not RIFF", QByteArray("RIFX") + kCanonical.mid(4), "Not a valid Wave File", 0, 0, false},
        {"only another form", riff(kFmt + kData, "AVI "), "Not a valid Wave File", 0, 0, false},
        {"truncated in the RIFF header", kCanonical.left(10), "Not a valid Wave File", 0, 0, false},
        {"no fmt", riff(kData), "Wave format chunk not found", 0, 0, false},
        {"fmt outside the declared form", QByteArray("RIFF") + le32(4) + "WAVE" + kFmt + kData,
         "Wave format chunk not found", 0, 0, false},
        {"huge chunk before fmt", riff(chunk("LIST", "ab", 0xFFFFFFFF) + kFmt + kData),
         "Wave format chunk not found", 0, 0, false},
        {"truncated in fmt", kCanonical.left(30), "Read of format chunk failed", 0, 0, false},
        {"fmt of 14 bytes", riff(chunk("fmt ", fmtPayload().left(14)) + kData),
         "Read of format chunk failed", 0, 0, false},
        {"fmt after data", riff(kData + kFmt), "Wave data chunk not found", 0, 0, true},
        {"no data", riff(kFmt + chunk("LIST", "odd")), "Wave data chunk not found", 0, 0, true},
        {"truncated in data", kCanonical.chopped(1), "Wave data chunk not found", 0, 0, true},
        {"data of 4 bytes", riff(kFmt + chunk("data", samples(4))), "Wave data chunk not found", 0,
         0, true},
        {"data size past the image", riff(kFmt + chunk("data", samples(100), 0xFFFFFFF0)),
         "Wave data chunk not found", 0, 0, true},
    };
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Reading : public testing::TestWithParam<Case> {};

TEST_P(Reading, FromAnImage) {
    const Case& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("x.wav");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.image);
    f.close();

    ProbeWave w;
    if (c.error) {
        try {
            w.LoadFromFile(path);
            FAIL() << "loaded";
        } catch (const EWave& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.error));
            EXPECT_STREQ(e.className(), "EWave");
        }
        EXPECT_FALSE(w.HasWaveData());
        EXPECT_EQ(w.SampleData(), nullptr);
        EXPECT_EQ(w.WaveSize(), 0u);
        EXPECT_FALSE(w.WaveImage());  // a file that did not parse is not kept
        EXPECT_EQ(w.WaveImageSize(), 0);
    } else {
        ASSERT_NO_THROW(w.LoadFromFile(path));
        EXPECT_TRUE(w.HasWaveData());
        EXPECT_EQ(w.sampleOffset(), c.sampleOffset);
        EXPECT_EQ(w.WaveSize(), c.waveSize);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(w.SampleData()), w.WaveSize()),
                  c.image.mid(c.sampleOffset, c.waveSize));
        EXPECT_EQ(w.WaveImageSize(), c.image.size());
    }
    EXPECT_EQ(w.Channels(), c.formatSet ? 2 : 0);
    EXPECT_EQ(w.SamplesPerSecond(), c.formatSet ? 44100u : 0u);
    EXPECT_EQ(w.AvgBytesPerSecond(), c.formatSet ? 176400u : 0u);
    EXPECT_EQ(w.BlockAlign(), c.formatSet ? 4 : 0);
    EXPECT_EQ(w.BitsPerSample(), c.formatSet ? 16 : 0);
    WAVEFORMATEX fmt{};
    w.GetWaveFormat(fmt);
    EXPECT_EQ(fmt.wFormatTag, 1);
    EXPECT_EQ(fmt.cbSize, 0);
    EXPECT_EQ(fmt.nChannels, w.Channels());
    EXPECT_EQ(fmt.nSamplesPerSec, w.SamplesPerSecond());
    EXPECT_EQ(fmt.nAvgBytesPerSec, w.AvgBytesPerSecond());
    EXPECT_EQ(fmt.nBlockAlign, w.BlockAlign());
    EXPECT_EQ(fmt.wBitsPerSample, w.BitsPerSample());
}

INSTANTIATE_TEST_SUITE_P(Wave, Reading, testing::ValuesIn(cases()), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

// Files from a real writer: the sample range is the data payload from byte 8.
struct RealFile {
    const char* name;
    int format;
    int channels;
    int bytesPerSample;
    const char* title;  // a title adds a LIST chunk
};

class RealFiles : public testing::TestWithParam<RealFile> {};

TEST_P(RealFiles, LoadWithTheirFormatAndSamples) {
    const RealFile& r = GetParam();
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("real.wav").toLocal8Bit();
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = r.channels;
    info.format = r.format;
    SNDFILE* sf = sf_open(path.constData(), SFM_WRITE, &info);
    ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
    if (r.title)
        sf_set_string(sf, SF_STR_TITLE, r.title);
    const QByteArray raw = samples(300 * r.channels * r.bytesPerSample);
    ASSERT_EQ(sf_write_raw(sf, raw.constData(), raw.size()), raw.size());
    sf_close(sf);

    ProbeWave w;
    ASSERT_NO_THROW(w.LoadFromFile(QString::fromLocal8Bit(path)));
    EXPECT_EQ(w.Channels(), r.channels);
    EXPECT_EQ(w.SamplesPerSecond(), 22050u);
    EXPECT_EQ(w.BitsPerSample(), 8 * r.bytesPerSample);
    EXPECT_EQ(w.BlockAlign(), r.channels * r.bytesPerSample);
    EXPECT_EQ(w.AvgBytesPerSecond(), 22050u * r.channels * r.bytesPerSample);
    ASSERT_EQ(w.WaveSize(), raw.size() - 8);
    EXPECT_EQ(std::memcmp(w.SampleData(), raw.constData() + 8, w.WaveSize()), 0);
    WAVEFORMATEX fmt{};
    w.GetWaveFormat(fmt);
    EXPECT_EQ(fmt.wFormatTag, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Wave, RealFiles,
    testing::Values(
        RealFile{"pcm16_stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 2, nullptr},
        RealFile{"pcm8_mono_titled", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 1, "Rain"},
        RealFile{"float_with_fact_and_peak", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 4, nullptr},
        RealFile{"extensible_format", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 2, 3, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath("w.wav");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

TEST(Wave, SourceThatCannotBeOpenedLeavesItEmpty) {
    QTemporaryDir dir;
    ProbeWave w;
    for (const QString& path : {dir.filePath("missing.wav"), dir.path()}) {
        w.LoadFromFile(writeFile(dir, kCanonical));
        try {
            w.LoadFromFile(path);
            FAIL() << path.toStdString();
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file " + path);
        }
        EXPECT_FALSE(w.HasWaveData());
        EXPECT_FALSE(w.WaveImage());
        EXPECT_EQ(w.Channels(), 0);
    }
}

// Nothing but a regular file is read, and nothing larger than a WAV can be:
// a pipe would block the open, a device could be read without end.
TEST(Wave, OnlyARegularFileNoLargerThanAWaveCanBeIsRead) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.wav");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = dir.filePath("zero.wav");
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    const QString huge = dir.filePath("huge.wav");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kCanonical);
        ASSERT_TRUE(f.resize(MaxFileImageSize + 1));  // sparse: costs no disk
    }
    ProbeWave w;
    for (const QString& path : {pipe, device, huge}) {
        SCOPED_TRACE(path.toStdString());
        w.LoadFromFile(writeFile(dir, kCanonical));
        try {
            w.LoadFromFile(path);
            FAIL() << "loaded";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file " + path);
        }
        EXPECT_FALSE(w.WaveImage());
        EXPECT_EQ(w.Channels(), 0);
    }
}

TEST(FileImage, AnImageLetGoOfLendsItsMemoryToTheNextOfItsSize) {
    QTemporaryDir dir;
    const auto write = [&](const char* name, qsizetype size, char fill) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, fill));
        return f.fileName();
    };
    const QString first = write("first", 9 << 20, 'a');
    const QString smaller = write("smaller", (17 << 19) + 3, 'b');
    const QString small = write("small", 100000, 'c');

    auto image = readFileImage(first);
    const char* memory = image->constData();
    image.reset();
    // Far smaller: it does not take memory that a bigger image needs next.
    const auto other = readFileImage(small);
    EXPECT_NE(other->constData(), memory);
    EXPECT_EQ(*other, QByteArray(100000, 'c'));
    image = readFileImage(smaller);
    EXPECT_EQ(image->constData(), memory);
    EXPECT_EQ(*image, QByteArray((17 << 19) + 3, 'b'));
}

TEST(Wave, LoadsFromCompiledInResources) {
    ProbeWave w;
    w.LoadFromResource("CHIME");
    EXPECT_TRUE(w.HasWaveData());
    EXPECT_EQ(w.Channels(), 1);
    EXPECT_EQ(w.SamplesPerSecond(), 8000u);
    EXPECT_EQ(w.BitsPerSample(), 8);
    EXPECT_EQ(w.WaveSize(), 80u - 8);
    for (const QString name : {"NOPE", "../wave/CHIME", ""}) {
        try {
            w.LoadFromResource(name);
            FAIL() << name.toStdString();
        } catch (const EResNotFound& e) {
            EXPECT_EQ(e.Message(), "Resource " + name + " not found");
        }
        EXPECT_FALSE(w.WaveImage());
    }
}

TEST(Wave, HasWaveDataFalseDropsOnlyAParsedWave) {
    QTemporaryDir dir;
    ProbeWave w;
    w.setHasWaveData(true);
    EXPECT_FALSE(w.HasWaveData());

    w.LoadFromFile(writeFile(dir, kCanonical));
    w.setHasWaveData(true);
    EXPECT_TRUE(w.HasWaveData());
    w.setSynchronous(true);
    w.setHasWaveData(false);
    EXPECT_FALSE(w.WaveImage());
    EXPECT_EQ(w.WaveImageSize(), 0);
    EXPECT_EQ(w.SamplesPerSecond(), 0u);
    EXPECT_TRUE(w.Synchronous());

    const QByteArray unparsed = riff(kData + kFmt);
    QDataStream stream(le32(unparsed.size()) + unparsed);
    EXPECT_THROW(w.ReadWaveData(stream), EWave);
    w.setHasWaveData(false);
    EXPECT_TRUE(w.WaveImage());  // image only stays
    EXPECT_EQ(w.Channels(), 2);
}

TEST(Wave, PlayHandsTheImageOverEvenWhenItDidNotParse) {
    QTemporaryDir dir;
    ProbeWave w;
    handed.clear();
    w.Play();
    w.PlayLooped();
    EXPECT_TRUE(handed.empty());

    const QByteArray unparsed = kCanonical.left(30);
    QDataStream stream(le32(unparsed.size()) + unparsed);
    EXPECT_THROW(w.ReadWaveData(stream), EWave);
    w.Play();
    w.PlayLooped();
    w.setSynchronous(true);
    w.Play();
    w.PlayLooped();
    ASSERT_EQ(handed.size(), 4u);
    for (const Handed& h : handed)
        EXPECT_EQ(h.image, w.WaveImage());
    EXPECT_FALSE(handed[0].loop || handed[0].waited);
    EXPECT_TRUE(handed[1].loop && !handed[1].waited);
    EXPECT_TRUE(!handed[2].loop && handed[2].waited);
    EXPECT_TRUE(handed[3].loop && !handed[3].waited);
}

TEST(Wave, FormatPropertyWritesAndOddPropertiesStoreNothing) {
    QTemporaryDir dir;
    ProbeWave w;
    w.setWaveLoadFile(writeFile(dir, kCanonical));
    EXPECT_TRUE(w.HasWaveData());
    EXPECT_EQ(w.WaveLoadFile(), QString());
    w.setWaveLoadFile(QString());
    EXPECT_TRUE(w.HasWaveData());

    w.setAvgBytesPerSecond(1);
    w.setBitsPerSample(1);
    w.setBlockAlign(1);
    w.setChannels(1);
    w.setSamplesPerSecond(1);
    w.setWaveSize(1);
    EXPECT_EQ(w.AvgBytesPerSecond(), 176400u);
    EXPECT_EQ(w.BitsPerSample(), 16);
    EXPECT_EQ(w.BlockAlign(), 4);
    EXPECT_EQ(w.Channels(), 2);
    EXPECT_EQ(w.SamplesPerSecond(), 44100u);
    EXPECT_EQ(w.WaveSize(), 92u);

    handed.clear();
    w.setTestWave(true);
    EXPECT_FALSE(w.TestWave());
    w.setTestWave(false);
    EXPECT_EQ(handed.size(), 1u);
}

QByteArray stored(const TWave& w) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    w.WriteWaveData(s);
    return out;
}

void restore(TWave& w, const QByteArray& bytes) {
    QDataStream s(bytes);
    w.ReadWaveData(s);
}

TEST(Wave, WaveDataRoundTrips) {
    QTemporaryDir dir;
    ProbeWave a;
    a.LoadFromFile(writeFile(dir, kCanonical));
    const QByteArray data = stored(a);
    EXPECT_EQ(data, le32(kCanonical.size()) + kCanonical);

    ProbeWave b;
    restore(b, data);
    EXPECT_TRUE(b.HasWaveData());
    EXPECT_EQ(b.WaveSize(), 92u);
    EXPECT_EQ(b.sampleOffset(), 52);
    EXPECT_EQ(stored(b), data);
}

TEST(Wave, WaveDataOfZeroOrLessHoldsNoWave) {
    for (int32_t n : {0, -5}) {
        ProbeWave w;
        restore(w, le32(static_cast<uint32_t>(n)));
        EXPECT_FALSE(w.HasWaveData());
        EXPECT_FALSE(w.WaveImage());
        EXPECT_EQ(w.WaveImageSize(), n);
        EXPECT_EQ(stored(w), le32(static_cast<uint32_t>(n)));
    }
}

TEST(Wave, WaveDataFailuresPropagate) {
    ProbeWave w;
    try {
        restore(w, le32(20) + "RIFX" + QByteArray(16, 'x'));
        FAIL();
    } catch (const EWave& e) {
        EXPECT_EQ(e.Message(), "Not a valid Wave File");
    }
    EXPECT_TRUE(w.WaveImage());

    // A length past the end of the stored bytes, even a huge one.
    for (uint32_t n : {200u, 0x7FFFFFFFu}) {
        try {
            restore(w, le32(n) + kCanonical);
            FAIL();
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Stream read error");
        }
        EXPECT_FALSE(w.WaveImage());
        EXPECT_EQ(w.WaveImageSize(), 0);
    }
}

}  // namespace

TEST(Wave, CuePointsMarkTheTakes) {
    // 100 frames of 4 bytes; the sample range starts 8 bytes (2 frames) into the data.
    const QByteArray data = chunk("data", samples(400));
    const QByteArray list = chunk("LIST", "odd");
    using Takes = std::vector<std::pair<uint32_t, uint32_t>>;  // offset, bytes
    const struct {
        const char* name;
        QByteArray image;
        Takes takes;
    } rows[] = {
        {"no cue", riff(kFmt + data), {{0, 392}}},
        {"three points after the data",
         riff(kFmt + data + chunk("cue ", cuePayload({0, 30, 70}))),
         {{0, 112}, {112, 160}, {272, 120}}},
        {"after an odd chunk",
         riff(kFmt + data + list + chunk("cue ", cuePayload({0, 50}))),
         {{0, 192}, {192, 200}}},
        {"before the data",
         riff(kFmt + chunk("cue ", cuePayload({0, 50})) + data),
         {{0, 192}, {192, 200}}},
        {"one point", riff(kFmt + data + chunk("cue ", cuePayload({30}))), {{0, 392}}},
        {"out of order, repeated and past the end",
         riff(kFmt + data + chunk("cue ", cuePayload({10, 70, 30, 70, 500}))),
         {{32, 240}, {272, 120}}},
        {"more points declared than held",
         riff(kFmt + data + chunk("cue ", cuePayload({0, 50}, 1000))),
         {{0, 192}, {192, 200}}},
        {"cut short in a point",
         riff(kFmt + data + chunk("cue ", cuePayload({0, 50}).chopped(3))),
         {{0, 392}}},
        {"cue size past the image",
         riff(kFmt + data + chunk("cue ", le32(2), 0xFFFFFFF0)),
         {{0, 392}}},
    };
    QTemporaryDir dir;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TWave w;
        ASSERT_NO_THROW(w.LoadFromFile(writeFile(dir, row.image)));
        EXPECT_EQ(w.WaveSize(), 392u);
        Takes takes;
        for (size_t i = 0; i < w.TakeCount(); ++i)
            takes.emplace_back(w.TakeAt(i).offset, w.TakeAt(i).bytes);
        EXPECT_EQ(takes, row.takes);
        EXPECT_EQ(w.TakeAt(takes.size()).bytes, 392u) << "out of range: the whole sound";
    }
    TWave empty;
    EXPECT_EQ(empty.TakeCount(), 0u);
}

// Another writer's cue points read as takes.
TEST(Wave, CuePointsOfARealWriter) {
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("cued.wav").toLocal8Bit();
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open(path.constData(), SFM_WRITE, &info);
    ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
    SF_CUES cues{};
    cues.cue_count = 3;
    const uint32_t starts[] = {0, 100, 250};
    for (uint32_t i = 0; i < 3; ++i) {
        SF_CUE_POINT& p = cues.cue_points[i];
        p.indx = static_cast<int32_t>(i + 1);
        p.position = starts[i];
        p.fcc_chunk = 0x61746164;  // "data"
        p.sample_offset = starts[i];
    }
    ASSERT_EQ(sf_command(sf, SFC_SET_CUE, &cues, sizeof cues), SF_TRUE);
    const QByteArray raw = samples(400 * 4);
    ASSERT_EQ(sf_write_raw(sf, raw.constData(), raw.size()), raw.size());
    sf_close(sf);

    TWave w;
    ASSERT_NO_THROW(w.LoadFromFile(QString::fromLocal8Bit(path)));
    ASSERT_EQ(w.TakeCount(), 3u);
    EXPECT_EQ(w.TakeAt(0).offset, 0u);
    EXPECT_EQ(w.TakeAt(1).offset, 100u * 4 - 8);
    EXPECT_EQ(w.TakeAt(2).offset, 250u * 4 - 8);
    EXPECT_EQ(w.TakeAt(2).offset + w.TakeAt(2).bytes, w.WaveSize());
}
