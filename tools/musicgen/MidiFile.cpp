#include "MidiFile.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

struct Event {
    uint32_t tick;
    int order;  // at one tick: notes end before others start
    std::vector<uint8_t> bytes;
};

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void putVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = v & 0x7F;
        v >>= 7;
    } while (v);
    while (n-- > 0)
        out.push_back(static_cast<uint8_t>(groups[n] | (n ? 0x80 : 0)));
}

std::vector<uint8_t> metaText(uint8_t type, const std::string& text) {
    std::vector<uint8_t> b{0xFF, type};
    putVarLen(b, static_cast<uint32_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

std::vector<uint8_t> track(std::vector<Event> events, uint32_t endTick) {
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return std::tie(a.tick, a.order) < std::tie(b.tick, b.order);
    });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const Event& e : events) {
        putVarLen(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    putVarLen(body, std::max(endTick, now) - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    std::vector<uint8_t> out{'M', 'T', 'r', 'k'};
    put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> conductor(const Score& s) {
    std::vector<Event> events;
    events.push_back({0, 0, metaText(0x03, s.title)});
    events.push_back({0, 0, metaText(0x02, "Verdanel")});
    // Time signature: n/4, 24 clocks per click, 8 32nds per quarter.
    events.push_back({0, 0, {0xFF, 0x58, 0x04, static_cast<uint8_t>(s.beatsPerBar), 2, 24, 8}});
    for (const TempoChange& t : s.tempi) {
        const auto us = static_cast<uint32_t>(std::lround(60'000'000.0 / t.bpm));
        events.push_back({t.tick,
                          1,
                          {0xFF, 0x51, 0x03, static_cast<uint8_t>(us >> 16),
                           static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us)}});
    }
    return track(std::move(events), s.endTick);
}

std::vector<uint8_t> partTrack(const Part& p, uint32_t endTick) {
    const uint8_t ch = p.channel;
    std::vector<Event> events;
    events.push_back({0, 0, metaText(0x03, p.name)});
    events.push_back({0, 1, {static_cast<uint8_t>(0xC0 | ch), p.program}});
    for (const Controller& c : p.controllers)
        events.push_back({c.tick, 2, {static_cast<uint8_t>(0xB0 | ch), c.number, c.value}});
    for (const Note& n : p.notes) {
        events.push_back({n.tick, 3, {static_cast<uint8_t>(0x90 | ch), n.key, n.velocity}});
        events.push_back({n.tick + n.length, 0, {static_cast<uint8_t>(0x80 | ch), n.key, 64}});
    }
    return track(std::move(events), endTick);
}

}  // namespace

std::vector<uint8_t> midiFile(const Score& score) {
    std::vector<uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    const auto tracks = static_cast<uint16_t>(score.parts.size() + 1);
    out.insert(out.end(), {static_cast<uint8_t>(tracks >> 8), static_cast<uint8_t>(tracks),
                           static_cast<uint8_t>(Score::kTicksPerBeat >> 8),
                           static_cast<uint8_t>(Score::kTicksPerBeat & 0xFF)});
    auto append = [&out](const std::vector<uint8_t>& t) {
        out.insert(out.end(), t.begin(), t.end());
    };
    append(conductor(score));
    for (const Part& p : score.parts)
        append(partTrack(p, score.endTick));
    return out;
}
