#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Collects timed MIDI events and writes them as a format 0 standard MIDI file.
class MidiWriter {
public:
    static constexpr int kTicksPerQuarter = 480;

    explicit MidiWriter(int beatsPerMinute);

    void program(int channel, int instrument);
    void controller(int channel, int number, int value);
    // `start` and `length` in ticks.
    void note(int channel, int key, int velocity, uint32_t start, uint32_t length);

    bool save(const std::string& path) const;

private:
    struct Event {
        uint32_t tick;
        int order;  // note offs before note ons at the same tick
        std::vector<uint8_t> bytes;
    };

    std::vector<Event> events_;
};
