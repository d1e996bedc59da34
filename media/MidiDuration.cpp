#include "media/MidiDuration.h"

#include <algorithm>
#include <map>

namespace {

class Reader {
public:
    Reader(const QByteArray& data, qsizetype begin, qsizetype end)
        : data_(data), pos_(begin), end_(end) {}

    bool atEnd() const { return pos_ >= end_; }
    bool has(qsizetype n) const { return n >= 0 && end_ - pos_ >= n; }
    uint8_t byte() { return uint8_t(data_[pos_++]); }
    uint32_t bigEndian(int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            v = (v << 8) | byte();
        }
        return v;
    }
    std::optional<uint32_t> varLen() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            if (!has(1)) {
                return std::nullopt;
            }
            const uint8_t b = byte();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) {
                return v;
            }
        }
        return std::nullopt;
    }
    bool skip(qsizetype n) {
        if (!has(n)) {
            return false;
        }
        pos_ += n;
        return true;
    }
    qsizetype pos() const { return pos_; }

private:
    const QByteArray& data_;
    qsizetype pos_;
    qsizetype end_;
};

// Walks one track, recording its tempo changes; returns its last tick.
std::optional<uint64_t> scanTrack(Reader r, std::map<uint64_t, uint32_t>& tempos) {
    uint64_t tick = 0;
    uint8_t status = 0;
    while (!r.atEnd()) {
        const auto delta = r.varLen();
        if (!delta || !r.has(1)) {
            return std::nullopt;
        }
        tick += *delta;
        const uint8_t b = r.byte();
        if (b == 0xFF) {
            if (!r.has(1)) {
                return std::nullopt;
            }
            const uint8_t type = r.byte();
            const auto len = r.varLen();
            if (!len || !r.has(*len)) {
                return std::nullopt;
            }
            if (type == 0x51 && *len == 3) {
                tempos[tick] = r.bigEndian(3);
            } else {
                r.skip(*len);
            }
            if (type == 0x2F) {
                break;
            }
            continue;
        }
        if (b == 0xF0 || b == 0xF7) {
            const auto len = r.varLen();
            if (!len || !r.skip(*len)) {
                return std::nullopt;
            }
            continue;
        }
        // Without a status byte the previous status runs on and this byte
        // was already the first data byte.
        const bool runningStatus = !(b & 0x80);
        if (runningStatus && status == 0) {
            return std::nullopt;
        }
        if (!runningStatus) {
            status = b;
        }
        const int kind = status & 0xF0;
        const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        if (!r.skip(runningStatus ? dataBytes - 1 : dataBytes)) {
            return std::nullopt;
        }
    }
    return tick;
}

}  // namespace

std::optional<int64_t> midiDurationMs(const QByteArray& data) {
    Reader head(data, 0, data.size());
    if (!data.startsWith("MThd") || !head.skip(4) || !head.has(10)) {
        return std::nullopt;
    }
    const uint32_t headerLength = head.bigEndian(4);
    head.skip(2);  // format: every track is walked the same way
    const uint32_t tracks = head.bigEndian(2);
    const uint32_t division = head.bigEndian(2);
    if (headerLength < 6 || tracks == 0 || division == 0) {
        return std::nullopt;
    }
    Reader chunks(data, 8, data.size());
    if (!chunks.skip(headerLength)) {
        return std::nullopt;
    }
    std::map<uint64_t, uint32_t> tempos{{0, 500000}};
    uint64_t lastTick = 0;
    for (uint32_t found = 0; found < tracks;) {
        if (!chunks.has(8)) {
            return std::nullopt;
        }
        const qsizetype at = chunks.pos();
        chunks.skip(4);
        const uint32_t length = chunks.bigEndian(4);
        if (!chunks.has(length)) {
            return std::nullopt;
        }
        if (data.mid(at, 4) == "MTrk") {
            const auto end = scanTrack(Reader(data, chunks.pos(), chunks.pos() + length), tempos);
            if (!end) {
                return std::nullopt;
            }
            lastTick = std::max(lastTick, *end);
            ++found;
        }
        chunks.skip(length);
    }
    if (division & 0x8000) {
        const int framesPerSecond = -int8_t(division >> 8);
        const int ticksPerFrame = division & 0xFF;
        if (framesPerSecond <= 0 || ticksPerFrame == 0) {
            return std::nullopt;
        }
        return int64_t(lastTick * 1000 / uint64_t(framesPerSecond * ticksPerFrame));
    }
    // Microseconds summed segment by segment between tempo changes.
    double micros = 0;
    uint64_t from = 0;
    uint32_t tempo = 500000;
    for (const auto& [tick, t] : tempos) {
        if (tick >= lastTick) {
            break;
        }
        micros += double(tick - from) * tempo / division;
        from = tick;
        tempo = t;
    }
    micros += double(lastTick - from) * tempo / division;
    // A crafted file can claim more time than a 64-bit count of milliseconds holds.
    constexpr double longest = 0x1p62;
    return int64_t(std::min(micros / 1000.0 + 0.5, longest));
}
