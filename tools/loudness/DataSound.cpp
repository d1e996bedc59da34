#include "DataSound.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "audio/Wave.h"
#include "core/Exception.h"

namespace {

std::uint32_t le32(const QByteArray& b, qsizetype at) {
    std::uint32_t v = 0;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}

// Take starts (frames from the start of the data chunk) from a "cue " chunk after the data.
std::vector<std::size_t> cueOffsets(const QByteArray& bytes) {
    std::vector<std::size_t> offsets;
    qsizetype at = 44 + static_cast<qsizetype>(le32(bytes, 40));
    while (at + 8 <= bytes.size()) {
        at += at % 2;
        const QByteArray id = bytes.mid(at, 4);
        const auto size = static_cast<qsizetype>(le32(bytes, at + 4));
        if (id == "cue " && size >= 4 && at + 8 + size <= bytes.size()) {
            const std::uint32_t points = le32(bytes, at + 8);
            for (std::uint32_t p = 0; p < points && 12 + 24 * (p + 1) <= size + 8; ++p) {
                offsets.push_back(le32(bytes, at + 12 + 24 * p + 20));
            }
        }
        at += 8 + size;
    }
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

// The reader's view of the samples it loaded.
class ReadWave : public TWave {
public:
    using TWave::SampleData;
};

}  // namespace

listening::Signal DataSound::take(std::size_t k, std::size_t c) const {
    const auto& x = channel[std::min(c, channel.size() - 1)];
    return {x.begin() + static_cast<std::ptrdiff_t>(takes[k].from),
            x.begin() + static_cast<std::ptrdiff_t>(takes[k].to)};
}

listening::Signal DataSound::mid() const {
    listening::Signal out(frames(), 0.0f);
    for (const auto& x : channel) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] += x[i] / static_cast<float>(channel.size());
        }
    }
    return out;
}

DataSound loadDataSound(const QString& programDir, const char* relativePath) {
    QFile file(programDir + QLatin1Char('/') + QString::fromUtf8(relativePath));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(std::string("cannot read ") + relativePath);
    }
    QByteArray bytes = file.readAll();
    if (bytes.size() < 52) {
        throw std::runtime_error(std::string("too short: ") + relativePath);
    }
    // The program's reader, on a copy with the standard tags back, as the program loads it.
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("sound.wav"));
    QByteArray tagged = bytes;
    tagged.replace(0, 4, "RIFF").replace(8, 7, "WAVEfmt").replace(36, 4, "data");
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly) || out.write(tagged) != tagged.size()) {
        throw std::runtime_error("cannot write a scratch copy");
    }
    out.close();
    ReadWave wave;
    try {
        wave.LoadFromFile(copy);
    } catch (const Exception& e) {
        throw std::runtime_error(std::string(relativePath) + ": " + e.Message().toStdString());
    }
    DataSound sound;
    const std::size_t channels = std::max<std::size_t>(1, wave.Channels());
    sound.channel.assign(channels, {});
    const auto* samples = reinterpret_cast<const std::int16_t*>(wave.SampleData());
    const std::size_t count = wave.WaveSize() / 2;
    for (std::size_t i = 0; i + channels <= count; i += channels) {
        for (std::size_t c = 0; c < channels; ++c) {
            sound.channel[c].push_back(static_cast<float>(samples[i + c] / 32768.0));
        }
    }
    // The reader plays from 8 bytes into the data chunk.
    const std::size_t skipped = 8 / (2 * channels);
    std::vector<std::size_t> starts;
    for (const std::size_t offset : cueOffsets(bytes)) {
        const std::size_t from = offset > skipped ? offset - skipped : 0;
        if (from < sound.frames() && (starts.empty() || from > starts.back())) {
            starts.push_back(from);
        }
    }
    if (starts.size() < 2) {
        starts = {0};
    }
    for (std::size_t k = 0; k < starts.size(); ++k) {
        sound.takes.push_back({starts[k], k + 1 < starts.size() ? starts[k + 1] : sound.frames()});
    }
    return sound;
}
