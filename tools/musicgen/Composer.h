#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Score.h"

// How the accompaniment moves through each bar's chord.
enum class Texture {
    BrokenChord,    // eighths up and down, piano left hand
    HarpSweep,      // one rising sweep per bar, left to ring
    GuitarPicking,  // thumb on the root, fingers on the upper notes
    Pulse,          // soft quarter notes
    Sparse,         // root and chord on the half bar
};

struct Voice {
    std::string name;
    uint8_t program;  // General MIDI, 0-based
    int low;          // lowest key it plays
    int high;         // highest key (the accompaniment only needs low)
    uint8_t velocity;
    uint8_t volume = 100;
    uint8_t pan = 64;
    uint8_t reverb = 72;
    uint8_t chorus = 0;
};

struct Style {
    std::string title;
    int tonic;                // key number of the tonic
    std::array<int, 7> mode;  // semitones of the seven degrees above the tonic
    bool pentatonicMelody;    // melody keeps to five of the seven degrees
    double bpm;
    int beatsPerBar;                // 3 or 4
    std::vector<int> progressionA;  // one degree (0-6) per bar, 8 bars
    std::vector<int> progressionB;
    // Sections of 8 bars: an upper-case letter is a section's first statement,
    // its lower case a variation on the same chords and rhythm.
    std::string form;
    Voice melody;
    Voice accompaniment;
    Texture texture;
    bool pedal;  // sustain pedal on the accompaniment, changed with each chord
    std::optional<Voice> pad;
    std::optional<Voice> bass;
    uint64_t seed;
    // The piece's loudness trim: the pieces play through one synthesizer gain, so each is
    // levelled by its parts' channel volume (CC7).
    double gainDb = 0.0;
};

Score compose(const Style& style);

// Whether the key's pitch class is one of the mode's seven.
bool inMode(const Style& style, int key);

// The degree of the chord before the closing tonic: the plagal IV where the mode makes it a
// major or minor triad, else the II (Lydian, whose IV is diminished), else the V.
int cadenceDegree(const Style& style);

// When each note of a part is heard: from its start until its release or, where the sustain
// pedal (CC64) is down at its release, until the pedal is lifted.
struct Sounding {
    uint32_t from, to;
    int key;
};
std::vector<Sounding> sounding(const Part& part, uint32_t endTick);
