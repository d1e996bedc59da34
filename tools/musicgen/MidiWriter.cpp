#include "MidiWriter.h"

#include <algorithm>
#include <fstream>

namespace {

void putVarLen(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t bytes[4];
    int n = 0;
    do {
        bytes[n++] = value & 0x7F;
        value >>= 7;
    } while (value && n < 4);
    while (n-- > 0) {
        out.push_back(bytes[n] | (n > 0 ? 0x80 : 0));
    }
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(uint8_t(value >> (8 * i)));
    }
}

}  // namespace

MidiWriter::MidiWriter(int beatsPerMinute) {
    const uint32_t micros = 60000000u / uint32_t(beatsPerMinute);
    events_.push_back(
        {0, 0, {0xFF, 0x51, 0x03, uint8_t(micros >> 16), uint8_t(micros >> 8), uint8_t(micros)}});
}

void MidiWriter::program(int channel, int instrument) {
    events_.push_back({0, 1, {uint8_t(0xC0 | channel), uint8_t(instrument)}});
}

void MidiWriter::controller(int channel, int number, int value) {
    events_.push_back({0, 1, {uint8_t(0xB0 | channel), uint8_t(number), uint8_t(value)}});
}

void MidiWriter::note(int channel, int key, int velocity, uint32_t start, uint32_t length) {
    events_.push_back({start, 3, {uint8_t(0x90 | channel), uint8_t(key), uint8_t(velocity)}});
    events_.push_back({start + length, 2, {uint8_t(0x80 | channel), uint8_t(key), 0}});
}

bool MidiWriter::save(const std::string& path) const {
    std::vector<Event> sorted = events_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> track;
    uint32_t now = 0;
    for (const Event& e : sorted) {
        putVarLen(track, e.tick - now);
        now = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    // A bar of rest lets the last notes ring out.
    putVarLen(track, 4 * kTicksPerQuarter);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});

    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
    putBigEndian(file, kTicksPerQuarter, 2);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    putBigEndian(file, uint32_t(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return bool(out);
}
