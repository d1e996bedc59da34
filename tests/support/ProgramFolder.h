#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "player/HeaderFiller.h"
#include "player/SceneCatalogue.h"

// A 16-bit stereo 44100 Hz PCM wave file image of these interleaved samples.
inline QByteArray waveOf(const std::vector<std::int16_t>& stereo) {
    QByteArray image;
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            image.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto u16 = [&](std::uint16_t v) {
        image.append(static_cast<char>(v & 0xff));
        image.append(static_cast<char>(v >> 8));
    };
    const auto dataSize = static_cast<std::uint32_t>(stereo.size() * 2);
    image.append("RIFF");
    u32(36 + dataSize);
    image.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    image.append("data");
    u32(dataSize);
    for (std::int16_t v : stereo)
        u16(static_cast<std::uint16_t>(v));
    return image;
}

// `frames` frames of the constant levels `left` and `right` (full scale 1.0).
inline QByteArray makeWave(int frames, double left = 0.25, double right = 0.25) {
    const auto sample = [](double level) {
        return static_cast<std::int16_t>(std::lround(level * 32767));
    };
    std::vector<std::int16_t> stereo;
    for (int i = 0; i < frames; ++i) {
        stereo.push_back(sample(left));
        stereo.push_back(sample(right));
    }
    return waveOf(stereo);
}

// The stored form of a data file: the filler over the three tags.
inline QByteArray scrambled(QByteArray image) {
    std::copy(HeaderFiller.begin(), HeaderFiller.begin() + 4, image.begin());
    std::copy(HeaderFiller.begin() + 4, HeaderFiller.begin() + 11, image.begin() + 8);
    std::copy(HeaderFiller.begin() + 11, HeaderFiller.end(), image.begin() + 36);
    return image;
}

// The file's bytes; empty when it cannot be read.
inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

// A temporary program folder with all 21 data files in their stored form.
// `image(name)` gives the wave of each file (by default 0.1 s of a constant level).
class ProgramFolder {
public:
    template <typename ImageFn>
    explicit ProgramFolder(ImageFn image) {
        QDir(dir_.path()).mkpath(QStringLiteral("DATA"));
        for (const char* name : DataFileNames) {
            writeFile(path() + QString::fromUtf8(name), scrambled(image(QString::fromUtf8(name))));
        }
    }
    ProgramFolder() : ProgramFolder([](const QString&) { return makeWave(4410); }) {}

    // With the trailing '/'.
    QString path() const { return dir_.path() + QLatin1Char('/'); }
    QString file(const QString& name) const { return path() + name; }

private:
    QTemporaryDir dir_;
};
