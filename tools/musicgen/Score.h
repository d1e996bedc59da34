#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A piece as timed events, ready to be written as a MIDI file.
struct Note {
    uint32_t tick;
    uint32_t length;
    uint8_t key;
    uint8_t velocity;
};

struct Controller {
    uint32_t tick;
    uint8_t number;
    uint8_t value;
};

struct Part {
    std::string name;
    uint8_t channel;
    uint8_t program;
    std::vector<Note> notes;
    std::vector<Controller> controllers;
};

struct TempoChange {
    uint32_t tick;
    double bpm;
};

struct Score {
    static constexpr uint16_t kTicksPerBeat = 480;
    std::string title;
    int beatsPerBar = 4;
    std::vector<TempoChange> tempi;
    std::vector<Part> parts;
    uint32_t endTick = 0;
};
