#include "MediaTestFiles.h"

#include "ToolOutput.h"

#include <QFile>

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace mediatest {

void writeSine(const QString& path, int format, int rate, int channels, double seconds, double hz) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) {
        throw std::runtime_error(sf_strerror(nullptr));
    }
    const auto frames = size_t(seconds * rate);
    std::vector<float> samples;
    samples.reserve(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i) {
        const float v = 0.5f * float(std::sin(2 * std::numbers::pi * hz * double(i) / rate));
        samples.push_back(v);
        if (channels == 2) {
            samples.push_back(-v);
        }
    }
    sf_writef_float(file, samples.data(), sf_count_t(frames));
    sf_close(file);
}

void encodeMp3(const QString& wav, const QString& mp3) {
    const QByteArray in = QFile::encodeName(wav);
    const QByteArray out = QFile::encodeName(mp3);
    if (!outputOf({"lame", "--quiet", "-b", "128", in.constData(), out.constData()})) {
        throw std::runtime_error("lame failed");
    }
}

QByteArray midiFile(int notes, uint32_t microsPerQuarter) {
    QByteArray track;
    auto add = [&track](std::initializer_list<int> bytes) {
        for (int b : bytes) {
            track.append(char(b));
        }
    };
    add({0x00, 0xFF, 0x51, 0x03, int(microsPerQuarter >> 16) & 0xFF,
         int(microsPerQuarter >> 8) & 0xFF, int(microsPerQuarter) & 0xFF});
    add({0x00, 0xC0, 0x00});  // piano
    for (int n = 0; n < notes; ++n) {
        add({0x00, 0x90, 60 + n, 100});
        add({0x83, 0x60, 0x80, 60 + n, 0});  // 480 ticks later
    }
    add({0x00, 0xFF, 0x2F, 0x00});
    QByteArray smf("MThd\0\0\0\6\0\0\0\1\1\xE0", 14);
    smf += "MTrk";
    const auto n = uint32_t(track.size());
    smf.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return smf + track;
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) {
        throw std::runtime_error("cannot write test file");
    }
}

int zeroCrossings(const std::vector<float>& frames, int channel) {
    int crossings = 0;
    for (size_t i = 2 + size_t(channel); i < frames.size(); i += 2) {
        if ((frames[i - 2] < 0) != (frames[i] < 0)) {
            ++crossings;
        }
    }
    return crossings;
}

}  // namespace mediatest
