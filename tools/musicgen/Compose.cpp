#include "Compose.h"

#include "MidiWriter.h"

#include <sndfile.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Chord = std::array<int, 4>;  // MIDI keys, lowest first

constexpr uint32_t kQuarter = MidiWriter::kTicksPerQuarter;
constexpr uint32_t kBar = 4 * kQuarter;

struct Voices {
    int pad, arpeggio, melody, bass;
};

// Each chord lasts two bars: a held pad, a rising and falling arpeggio, a
// bass root and now and then a slow melody note from the chord.
bool writeMidiPiece(const std::string& path, int tempo, const std::vector<Chord>& chords,
                    int passes, Voices v, uint32_t arpeggioStep, unsigned seed) {
    std::mt19937 random(seed);
    MidiWriter midi(tempo);
    for (int channel = 0; channel < 4; ++channel) {
        midi.program(channel, std::array{v.pad, v.arpeggio, v.melody, v.bass}[size_t(channel)]);
        midi.controller(channel, 91, 100);  // reverb
        midi.controller(channel, 93, 30);   // chorus
        midi.controller(channel, 7, std::array{70, 80, 85, 90}[size_t(channel)]);
    }
    uint32_t at = 0;
    for (int pass = 0; pass < passes; ++pass) {
        for (const Chord& chord : chords) {
            for (int key : chord) {
                midi.note(0, key, 70, at, 2 * kBar - kQuarter / 4);
            }
            midi.note(3, chord[0] - 12, 85, at, 2 * kBar - kQuarter / 2);
            const std::array<int, 8> pattern{0, 1, 2, 3, 0 + 12, 3, 2, 1};
            for (uint32_t t = 0, i = 0; t < 2 * kBar; t += arpeggioStep, ++i) {
                const int degree = pattern[i % pattern.size()];
                const int key = degree >= 12 ? chord[0] + 24 : chord[size_t(degree)] + 12;
                midi.note(1, key, 64 + int(random() % 20), at + t, arpeggioStep * 2);
            }
            if (pass > 0 && random() % 3 != 0) {
                const uint32_t start = at + kQuarter * (random() % 3);
                midi.note(2, chord[random() % 4] + 24, 80 + int(random() % 12), start,
                          2 * kQuarter);
                midi.note(2, chord[random() % 4] + 24, 76 + int(random() % 12), start + kBar,
                          3 * kQuarter);
            }
            at += 2 * kBar;
        }
    }
    return midi.save(path);
}

// A slow additive pad: each chord swells in and fades out over the next,
// the two channels detuned slightly against each other.
bool writePad(const std::string& path, const std::vector<Chord>& chords, double chordSeconds,
              double bellChance, unsigned seed) {
    constexpr int kRate = 44100;
    const size_t chordFrames = size_t(chordSeconds * kRate);
    const size_t frames = chordFrames * (chords.size() + 1);
    std::vector<float> out(2 * frames);
    std::mt19937 random(seed);
    auto hz = [](double key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); };
    for (size_t c = 0; c < chords.size(); ++c) {
        const size_t begin = c * chordFrames;
        const size_t length = 2 * chordFrames;  // overlaps the next chord
        for (int key : chords[c]) {
            for (int channel = 0; channel < 2; ++channel) {
                const double f = hz(key) * (channel == 0 ? 0.9985 : 1.0015);
                for (size_t i = 0; i < length && begin + i < frames; ++i) {
                    const double t = double(i) / kRate;
                    const double envelope = std::pow(std::sin(std::numbers::pi * i / length), 2);
                    const double phase = 2 * std::numbers::pi * f * t;
                    const double tone =
                        std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
                    out[2 * (begin + i) + channel] += float(0.08 * envelope * tone);
                }
            }
        }
        // Soft bells over the pad, at random points of the chord.
        for (int b = 0; b < 4; ++b) {
            if (std::uniform_real_distribution<>(0, 1)(random) > bellChance) {
                continue;
            }
            const double f = hz(chords[c][random() % 4] + 24);
            const size_t start = begin + random() % chordFrames;
            const double pan = std::uniform_real_distribution<>(0.2, 0.8)(random);
            for (size_t i = 0; i < size_t(3 * kRate) && start + i < frames; ++i) {
                const double t = double(i) / kRate;
                const double v = 0.1 * std::exp(-2.0 * t) * std::min(1.0, t * 200) *
                                 std::sin(2 * std::numbers::pi * f * t);
                out[2 * (start + i)] += float(v * (1 - pan));
                out[2 * (start + i) + 1] += float(v * pan);
            }
        }
    }
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        return false;
    }
    const bool ok = sf_writef_float(file, out.data(), sf_count_t(frames)) == sf_count_t(frames);
    return sf_close(file) == 0 && ok;
}

}  // namespace

bool writeMorningLight(const std::string& path) {
    // Cmaj7 Am7 Fmaj7 G6
    const std::vector<Chord> chords{
        {48, 52, 55, 59}, {45, 52, 55, 60}, {41, 52, 57, 60}, {43, 52, 55, 59}};
    return writeMidiPiece(path, 72, chords, 4, {89, 46, 73, 42}, kQuarter / 2, 11);
}

bool writeStillWater(const std::string& path) {
    // Dm9 Bbmaj7 Fmaj7 C6
    const std::vector<Chord> chords{
        {50, 53, 57, 64}, {46, 53, 57, 62}, {41, 53, 57, 64}, {48, 52, 55, 57}};
    return writeMidiPiece(path, 60, chords, 4, {48, 0, 11, 32}, kQuarter, 23);
}

bool writeSoftDrift(const std::string& path) {
    const std::vector<Chord> chords{{48, 55, 59, 64}, {45, 52, 57, 60}, {41, 48, 57, 64},
                                    {43, 50, 55, 62}, {48, 55, 59, 64}, {41, 48, 53, 57}};
    return writePad(path, chords, 8.0, 0.5, 5);
}

bool writeSlowTide(const std::string& path) {
    const std::vector<Chord> chords{
        {50, 57, 60, 65}, {46, 53, 58, 62}, {43, 50, 55, 58}, {45, 52, 57, 61}, {50, 57, 62, 65}};
    return writePad(path, chords, 9.0, 0.7, 9);
}
