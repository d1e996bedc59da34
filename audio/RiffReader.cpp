#include "audio/RiffReader.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace riff {
namespace {

constexpr size_t kHeader = 8;
constexpr size_t kFormatFields = 16;
// Stored files start their samples 8 bytes into the data payload; the first
// 8 payload bytes are never played.
constexpr uint32_t kSampleSkip = 8;

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool isId(const uint8_t* p, const char (&id)[5]) {
    return std::memcmp(p, id, 4) == 0;
}

// Offsets are 64-bit so that a declared size near 4 GiB cannot wrap around.
uint64_t nextChunk(uint64_t pos, uint32_t size) {
    return pos + kHeader + size + (size & 1u);
}

// Finds the first chunk with the identifier whose header lies in [pos, end).
std::optional<uint64_t> findChunk(std::span<const uint8_t> image, uint64_t pos, uint64_t end,
                                  const char (&id)[5]) {
    while (pos + kHeader <= end) {
        const uint8_t* p = image.data() + pos;
        if (isId(p, id))
            return pos;
        pos = nextChunk(pos, le32(p + 4));
    }
    return std::nullopt;
}

// Each cue point is a 24-byte record; its sample offset (a frame of the data
// chunk) is at byte 20. Points outside the samples, repeated or out of order
// are dropped.
std::vector<uint32_t> takeStarts(std::span<const uint8_t> image, uint64_t cue,
                                 const WaveLayout& w) {
    constexpr size_t kPoint = 24;
    const uint32_t size = le32(image.data() + cue + 4);
    const uint64_t payload = cue + kHeader;
    const uint64_t available =
        std::min<uint64_t>(size, image.size() - std::min<uint64_t>(payload, image.size()));
    if (available < 4 || w.blockAlign == 0)
        return {};
    const uint64_t points =
        std::min<uint64_t>(le32(image.data() + payload), (available - 4) / kPoint);
    std::vector<uint32_t> starts;
    for (uint64_t i = 0; i < points; ++i) {
        const uint64_t frame = le32(image.data() + payload + 4 + i * kPoint + 20);
        const uint64_t byte = frame * w.blockAlign;
        // The sample range begins kSampleSkip bytes into the data.
        const uint64_t at = byte < kSampleSkip ? 0 : byte - kSampleSkip;
        const uint64_t aligned = at - at % w.blockAlign;
        if (aligned >= w.sampleSize || (!starts.empty() && aligned <= starts.back()))
            continue;
        starts.push_back(static_cast<uint32_t>(aligned));
    }
    if (starts.size() < 2)
        starts.clear();
    return starts;
}

}  // namespace

WaveLayout readWave(std::span<const uint8_t> image) {
    WaveLayout w;
    const uint64_t size = image.size();

    uint64_t pos = 0;
    uint64_t formEnd = 0;
    for (;;) {
        if (pos + kHeader + 4 > size)
            return w;
        const uint8_t* p = image.data() + pos;
        if (isId(p, "RIFF") && isId(p + kHeader, "WAVE")) {
            formEnd = std::min(pos + kHeader + le32(p + 4), size);
            pos += kHeader + 4;
            break;
        }
        pos = nextChunk(pos, le32(p + 4));
    }

    w.outcome = Outcome::NoFormatChunk;
    const auto fmt = findChunk(image, pos, formEnd, "fmt ");
    if (!fmt)
        return w;

    w.outcome = Outcome::FormatReadFailed;
    const uint32_t fmtSize = le32(image.data() + *fmt + 4);
    const uint64_t fmtPayload = *fmt + kHeader;
    if (fmtSize < kFormatFields || fmtPayload + fmtSize > size)
        return w;
    const uint8_t* f = image.data() + fmtPayload;
    w.formatRead = true;
    w.channels = le16(f + 2);
    w.samplesPerSec = le32(f + 4);
    w.avgBytesPerSec = le32(f + 8);
    w.blockAlign = le16(f + 12);
    w.bitsPerSample = le16(f + 14);

    w.outcome = Outcome::NoDataChunk;
    const auto data = findChunk(image, nextChunk(*fmt, fmtSize), formEnd, "data");
    if (!data)
        return w;
    const uint32_t dataSize = le32(image.data() + *data + 4);
    const uint64_t dataPayload = *data + kHeader;
    if (dataSize < kSampleSkip || dataPayload + dataSize > size)
        return w;

    w.outcome = Outcome::Loaded;
    w.sampleOffset = static_cast<size_t>(dataPayload + kSampleSkip);
    w.sampleSize = dataSize - kSampleSkip;
    if (const auto cue = findChunk(image, pos, formEnd, "cue "))
        w.takeStarts = takeStarts(image, *cue, w);
    return w;
}

}  // namespace riff
