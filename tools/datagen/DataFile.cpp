#include "DataFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "player/HeaderFiller.h"

namespace datagen {

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void putBytes(std::vector<std::uint8_t>& out, const std::uint8_t* bytes, std::size_t n) {
    out.insert(out.end(), bytes, bytes + n);
}

std::int16_t toPcm(float s) {
    const double v = std::round(static_cast<double>(s) * 32767.0);
    return static_cast<std::int16_t>(std::clamp(v, -32767.0, 32767.0));
}

// The program's reader starts the sound 8 bytes into the data chunk; those bytes repeat the
// sound's last 8 bytes, so that a player that starts at the chunk still joins cleanly.
constexpr std::size_t kSkippedBytes = 8;

}  // namespace

std::vector<std::uint8_t> encodeDataFile(const Mono& interleaved, int channels,
                                         const std::vector<std::size_t>& takeStarts) {
    std::vector<std::uint8_t> samples;
    samples.reserve(interleaved.size() * 2);
    for (const float s : interleaved) {
        put16(samples, static_cast<std::uint16_t>(toPcm(s)));
    }
    if (samples.size() < kSkippedBytes) {
        throw std::invalid_argument("sound too short");
    }
    const auto dataSize = static_cast<std::uint32_t>(kSkippedBytes + samples.size());
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    const std::size_t cues = takeStarts.size() >= 2 ? takeStarts.size() : 0;
    const auto cueSize = static_cast<std::uint32_t>(4 + 24 * cues);

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataSize + 8 + cueSize);
    putBytes(out, HeaderFiller.data(), 4);  // over "RIFF"
    put32(out, 36 + dataSize + (cues ? 8 + cueSize : 0));
    putBytes(out, HeaderFiller.data() + 4, 7);  // over "WAVEfmt"
    out.push_back(' ');
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, static_cast<std::uint32_t>(channels));
    put32(out, kRate);
    put32(out, kRate * blockAlign);
    put16(out, blockAlign);
    put16(out, 16);
    putBytes(out, HeaderFiller.data() + 11, 4);  // over "data"
    put32(out, dataSize);
    putBytes(out, samples.data() + samples.size() - kSkippedBytes, kSkippedBytes);
    putBytes(out, samples.data(), samples.size());
    if (cues) {
        // Whole 16-bit frames: the data chunk is of even size, so the cue chunk follows at once.
        putBytes(out, reinterpret_cast<const std::uint8_t*>("cue "), 4);
        put32(out, cueSize);
        put32(out, static_cast<std::uint32_t>(cues));
        for (std::size_t k = 0; k < cues; ++k) {
            // Frames from the start of the data chunk, whose first bytes the reader skips.
            const auto frame =
                static_cast<std::uint32_t>(takeStarts[k] + kSkippedBytes / blockAlign);
            put32(out, static_cast<std::uint32_t>(k + 1));
            put32(out, frame);
            putBytes(out, reinterpret_cast<const std::uint8_t*>("data"), 4);
            put32(out, 0);
            put32(out, 0);
            put32(out, frame);
        }
    }
    return out;
}

std::vector<std::uint8_t> encodeDataFile(const Stereo& sound,
                                         const std::vector<std::size_t>& takeStarts) {
    Mono interleaved(sound.frames() * 2);
    for (std::size_t i = 0; i < sound.frames(); ++i) {
        interleaved[2 * i] = sound.left[i];
        interleaved[2 * i + 1] = sound.right[i];
    }
    return encodeDataFile(interleaved, 2, takeStarts);
}

void writeFileAtomically(const std::filesystem::path& path,
                         const std::vector<std::uint8_t>& bytes) {
    auto temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace datagen
