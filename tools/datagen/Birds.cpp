#include <cmath>
#include <vector>

#include "Sounds.h"
#include "Voices.h"

namespace datagen {

namespace {

// One syllable of song: a nearly pure whistle that follows a pitch curve, faded in and out
// (sin^2) over its length, with a faint second harmonic.
void addSyllable(Mono& out, double at, double seconds, const Contour& freq, double amp) {
    const std::size_t start = samplesFor(at);
    const std::size_t n = samplesFor(seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 2.0 * kPi * freq.at(t) / kRate;
        const double env = std::pow(std::sin(kPi * static_cast<double>(i) / n), 2.0);
        out[start + i] +=
            static_cast<float>(amp * env * (std::sin(phase) + 0.08 * std::sin(2.0 * phase)));
    }
}

// Several separate notes with their own pitch curves, as one amplitude and pitch track each
// for a harmonic voice.
struct Note {
    double at, seconds, attack, release;
    Contour freq;
    double amp;
};

struct NoteTrack {
    std::vector<Note> notes;

    const Note* active(double t) const {
        for (const auto& note : notes) {
            if (t >= note.at && t < note.at + note.seconds) {
                return &note;
            }
        }
        return nullptr;
    }
    double freq(double t) const {
        const Note* note = active(t);
        return note ? note->freq.at(t - note->at) : notes.front().freq.at(0.0);
    }
    double amp(double t) const {
        const Note* note = active(t);
        if (!note) {
            return 0.0;
        }
        const double u = t - note->at;
        const double in = std::min(1.0, u / note->attack);
        const double out = std::min(1.0, (note->seconds - u) / note->release);
        return note->amp * std::sin(0.5 * kPi * in) * std::sin(0.5 * kPi * out);
    }
    double end() const { return notes.back().at + notes.back().seconds; }
};

// A slowly wandering random value (for the roughness of pitch in harsh calls).
Mono jitter(Rng& rng, double seconds, double rate) {
    Mono out(samplesFor(seconds));
    OnePole smooth(rate);
    OnePole smoother(rate);
    for (auto& s : out) {
        s = static_cast<float>(smoother(smooth(rng.gauss())));
    }
    normalise(out);
    return out;
}

double at(const Mono& track, double t) {
    const auto i = std::min(track.size() - 1, static_cast<std::size_t>(t * kRate));
    return track[i];
}

}  // namespace

Mono smallBirdPhrase(Rng& rng) {
    // The phrase, then the bird's pause before it sings again: the scene plays up to four
    // phrases back to back, each after the last has fallen silent.
    Mono out = silence(3.4);
    double t = 0.05;
    // Two thin "tsip" notes, falling.
    for (int k = 0; k < 2; ++k) {
        const double top = rng.uniform(7000, 7800);
        addSyllable(out, t, 0.045, Contour{{0.0, top}, {0.045, top * 0.6}}, 0.8);
        t += rng.uniform(0.16, 0.22);
    }
    // A rising and falling "chew-ee".
    addSyllable(out, t, 0.12, Contour{{0.0, 3200}, {0.06, 5600}, {0.12, 4300}}, 1.0);
    t += 0.2;
    // A short trill of quick notes, slightly descending.
    const int notes = rng.integer(6, 9);
    for (int k = 0; k < notes; ++k) {
        const double f = 5200.0 - 90.0 * k;
        addSyllable(out, t, 0.028, Contour{{0.0, f * 1.12}, {0.028, f * 0.9}}, 0.75);
        t += 0.042;
    }
    t += 0.1;
    // The closing flourish.
    addSyllable(out, t, 0.16, Contour{{0.0, 4200}, {0.05, 6400}, {0.16, 3600}}, 0.95);
    return out;
}

Stereo gullCry(Rng& rng) {
    NoteTrack track;
    double t = 0.05;
    const int calls = rng.integer(2, 4);
    for (int k = 0; k < calls; ++k) {
        const double len = k == 0 ? rng.uniform(0.3, 0.45) : rng.uniform(0.18, 0.28);
        const double base = k == 0 ? 620.0 : rng.uniform(760, 840);
        track.notes.push_back({t, len, 0.03, 0.09,
                               Contour{{0.0, base}, {len * 0.3, base * 1.45}, {len, base * 1.05}},
                               k == 0 ? 1.0 : rng.uniform(0.7, 0.9)});
        t += len + rng.uniform(0.1, 0.16);
    }
    const Mono rough = jitter(rng, t + 0.1, 30.0);
    Mono voice = harmonicVoice(
        t + 0.1, [&](double s) { return track.freq(s) * (1.0 + 0.015 * at(rough, s)); },
        [&](double s) { return track.amp(s); }, 0.9, 24);
    Mono shaped = formants(voice, {{1500, 3.0, 0.0}, {2900, 4.0, -2.0}, {4300, 5.0, -8.0}});
    normalise(shaped);
    // The gull calls as it glides across the beach, its cries thrown back by the open shore;
    // scene 3 never pans its events, so the flight is in the file.
    const double from = rng.uniform(-0.7, -0.2) * (rng.chance(0.5) ? 1.0 : -1.0);
    const double to = std::clamp(-from + rng.uniform(-0.2, 0.2), -0.8, 0.8);
    const Contour flight{{0.0, from}, {t + 0.1, to}};
    return inSpace(shaped, rng, flight, 0.4, 0.9);
}

Mono birdTrill(Rng& rng) {
    Mono out = silence(2.4);
    const int notes = rng.integer(16, 22);
    double t = 0.05;
    for (int k = 0; k < notes; ++k) {
        // No two notes alike: each its own pitch, sweep, length and strength, the pace quickening
        // a little towards the end, as a singing bird's does.
        const double x = static_cast<double>(k) / notes;
        const double f = 3300.0 * (1.06 - 0.14 * x) * rng.uniform(0.96, 1.04);
        const double len = 0.05 * rng.uniform(0.8, 1.2);
        const double sweep = rng.uniform(0.2, 0.36);
        const double amp = std::sin(kPi * (0.15 + 0.8 * x)) * rng.uniform(0.75, 1.0);
        addSyllable(out, t, len,
                    Contour{{0.0, f * (1.0 - sweep / 2)},
                            {len * rng.uniform(0.3, 0.5), f * (1.0 + sweep / 2)},
                            {len, f * 0.95}},
                    amp);
        t += (0.082 - 0.016 * x) * rng.uniform(0.9, 1.1);
    }
    return withSpace(out, rng, 0.25, 0.6);
}

Mono hooting(Rng& rng) {
    // A dove's or a frog's hoots from the canopy: three to six, each on its own pitch that sags
    // after the first in uneven steps, at uneven spacing that slows as the call winds down.
    NoteTrack track;
    double t = 0.05;
    const int hoots = rng.integer(3, 6);
    double f = rng.uniform(380.0, 470.0);
    for (int k = 0; k < hoots; ++k) {
        const double len = rng.uniform(0.18, 0.3);
        const double bend = rng.uniform(0.88, 0.95);
        track.notes.push_back({t, len, 0.05, 0.12,
                               Contour{{0.0, f * bend},
                                       {len * rng.uniform(0.2, 0.4), f},
                                       {len, f * rng.uniform(0.93, 0.99)}},
                               (1.0 - 0.07 * k) * rng.uniform(0.85, 1.0)});
        t += len + rng.uniform(0.25, 0.4) * (1.0 + 0.08 * k);
        f *= rng.uniform(0.9, 1.0);
    }
    Mono voice = harmonicVoice(
        track.end() + 0.05, [&](double s) { return track.freq(s); },
        [&](double s) { return track.amp(s); }, 2.6, 5);
    // A little breath under the hoot.
    Mono breath = whiteNoise(rng, voice.size());
    Biquad bp = Biquad::bandpass(900, 1.5), bp2 = Biquad::bandpass(900, 1.5);
    for (std::size_t i = 0; i < voice.size(); ++i) {
        voice[i] += static_cast<float>(0.12 * track.amp(static_cast<double>(i) / kRate) *
                                       bp2(bp(breath[i])));
    }
    return withSpace(voice, rng, 0.35, 0.7);
}

Mono parrotSquawk(Rng& rng) {
    // One or two harsh calls, each its own shape; the rasp is a deep flutter of the level.
    NoteTrack track;
    double t = 0.05;
    const int calls = rng.integer(1, 2);
    for (int k = 0; k < calls; ++k) {
        const double len = rng.uniform(0.22, 0.38);
        const double base = rng.uniform(700.0, 950.0);
        track.notes.push_back({t, len, 0.025, 0.08,
                               Contour{{0.0, base},
                                       {len * rng.uniform(0.2, 0.4), base * 1.3},
                                       {len, base * rng.uniform(0.85, 1.0)}},
                               k == 0 ? 1.0 : rng.uniform(0.7, 0.9)});
        t += len + rng.uniform(0.12, 0.25);
    }
    const double seconds = track.end() + 0.05;
    const Mono rough = jitter(rng, seconds, 60.0);
    const double rasp = rng.uniform(55.0, 85.0);
    Mono voice = harmonicVoice(
        seconds, [&](double s) { return track.freq(s) * (1.0 + 0.06 * at(rough, s)); },
        [&](double s) {
            const double flutter = 0.5 + 0.5 * std::sin(2.0 * kPi * rasp * s + 3.0 * at(rough, s));
            return track.amp(s) * (0.08 + flutter * flutter);
        },
        0.6, 12);
    Mono shaped = formants(voice, {{1400, 4.0, 0.0}, {2800, 5.0, -1.0}, {4200, 6.0, -6.0}});
    normalise(shaped);
    Mono hiss = whiteNoise(rng, shaped.size());
    Biquad bp = Biquad::bandpass(2600, 1.2);
    for (std::size_t i = 0; i < shaped.size(); ++i) {
        shaped[i] +=
            static_cast<float>(0.25 * track.amp(static_cast<double>(i) / kRate) * bp(hiss[i]));
    }
    // Heard across the clearing: the air takes the highest overtones.
    Biquad air = Biquad::lowpass(6500), air2 = Biquad::lowpass(6500), air3 = Biquad::lowpass(6500);
    for (auto& x : shaped) {
        x = static_cast<float>(air3(air2(air(x))));
    }
    return withSpace(shaped, rng, 0.25, 0.4);
}

Mono owl(Rng& rng) {
    NoteTrack track;
    track.notes.push_back(
        {0.05, 0.55, 0.08, 0.25, Contour{{0.0, 560}, {0.1, 610}, {0.55, 560}}, 1.0});
    track.notes.push_back({1.9, 0.12, 0.03, 0.06, Contour{{0.0, 540}, {0.12, 580}}, 0.55});
    track.notes.push_back(
        {2.16, 1.1, 0.06, 0.45, Contour{{0.0, 520}, {0.12, 610}, {0.6, 590}, {1.1, 540}}, 0.95});
    const double seconds = track.end() + 0.05;
    Mono voice = harmonicVoice(
        seconds,
        [&](double s) {
            // The quaver of the long final note.
            const double vibrato = s > 2.4 ? 0.012 * std::sin(2.0 * kPi * 7.5 * s) : 0.0;
            return track.freq(s) * (1.0 + vibrato);
        },
        [&](double s) { return track.amp(s); }, 2.8, 4);
    Mono breath = whiteNoise(rng, voice.size());
    Biquad bp = Biquad::bandpass(1100, 1.0), bp2 = Biquad::bandpass(1100, 1.0);
    for (std::size_t i = 0; i < voice.size(); ++i) {
        voice[i] += static_cast<float>(0.14 * track.amp(static_cast<double>(i) / kRate) *
                                       bp2(bp(breath[i])));
    }
    return withSpace(voice, rng, 0.4, 0.8);
}

}  // namespace datagen
