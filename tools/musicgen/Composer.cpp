#include "Composer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "Random.h"

namespace {

constexpr int kBeat = Score::kTicksPerBeat;
constexpr int kIntroBars = 2;
constexpr int kOutroBars = 3;
constexpr int kSectionBars = 8;
constexpr int kPhraseBars = 2;

// Melody rhythms of one two-bar phrase in beats; a negative value is a rest.
// Every one ends on a long note so that each phrase settles.
const std::vector<std::vector<double>> kRhythms4 = {
    {2, 1, 1, 3, -1}, {1.5, 0.5, 2, 4}, {1, 1, 2, 2, 2},     {3, 1, 2, 2},
    {-1, 1, 1, 1, 4}, {2, 2, 1, 1, 2},  {1, 1, 1, 1, 3, -1}, {2, 1.5, 0.5, 4},
};
const std::vector<std::vector<double>> kRhythms3 = {
    {2, 1, 3}, {1, 1, 1, 3}, {1.5, 0.5, 1, 2, -1}, {-1, 1, 1, 3}, {3, 2, 1}, {2, 1, 2, -1},
};

struct Harmony {
    const Style& style;

    int pitchClass(int degree) const {
        return (style.tonic + style.mode[static_cast<size_t>(degree % 7)]) % 12;
    }
    std::array<int, 3> triad(int degree) const {
        return {pitchClass(degree), pitchClass(degree + 2), pitchClass(degree + 4)};
    }
    bool inTriad(int key, int degree) const {
        const auto t = triad(degree);
        return std::find(t.begin(), t.end(), key % 12) != t.end();
    }
    bool inMelodyScale(int key) const {
        for (int d = 0; d < 7; ++d) {
            // Major-like modes drop the 4th and 7th, minor-like the 2nd and 6th.
            const bool minor = style.mode[2] == 3;
            const bool skipped = minor ? (d == 1 || d == 5) : (d == 3 || d == 6);
            if (style.pentatonicMelody && skipped)
                continue;
            if (pitchClass(d) == key % 12)
                return true;
        }
        return false;
    }
    // Keys of the chord from the root upwards: root, fifth, octave, tenth, twelfth, two octaves.
    std::vector<int> spread(int degree, int low) const {
        const auto t = triad(degree);
        int root = low + ((t[0] - low % 12) + 12) % 12;
        const int third = (t[1] - t[0] + 12) % 12;
        const int fifth = (t[2] - t[0] + 12) % 12;
        return {root, root + fifth, root + 12, root + 12 + third, root + 12 + fifth, root + 24};
    }
};

class Composer {
public:
    explicit Composer(const Style& s) : s_(s), h_{s}, rng_(s.seed) {}

    Score run() {
        score_.title = s_.title;
        score_.beatsPerBar = s_.beatsPerBar;
        uint8_t channel = 0;
        for (const Voice* v : {&s_.melody, &s_.accompaniment, s_.pad ? &*s_.pad : nullptr,
                               s_.bass ? &*s_.bass : nullptr}) {
            if (!v)
                continue;
            Part p{v->name, channel++, v->program, {}, {}};
            p.controllers = {{0, 7, v->volume},
                             {0, 10, v->pan},
                             {0, 91, v->reverb},
                             {0, 93, v->chorus},
                             {0, 11, 127}};
            score_.parts.push_back(std::move(p));
        }

        std::vector<int> chords(kIntroBars, 0);
        for (char letter : s_.form) {
            const auto& prog = std::toupper(letter) == 'A' ? s_.progressionA : s_.progressionB;
            chords.insert(chords.end(), prog.begin(), prog.end());
        }
        chords.insert(chords.end(),
                      {cadenceDegree(s_), 0, 0});  // the close, then the last chord rings

        int bar = kIntroBars;
        for (char letter : s_.form) {
            melodySection(letter, bar,
                          std::toupper(letter) == 'A' ? s_.progressionA : s_.progressionB);
            bar += kSectionBars;
        }
        const int bars = static_cast<int>(chords.size());
        for (int b = 0; b < bars; ++b) {
            const bool last = b == bars - 1;
            accompany(b, chords[static_cast<size_t>(b)], last);
            if (s_.pad)
                padBar(b, chords[static_cast<size_t>(b)], last);
            if (s_.bass)
                bassBar(b, chords[static_cast<size_t>(b)], last);
        }
        // The final chord and a little ring out.
        score_.endTick = barTick(bars + 1);
        ending(bars);
        tidy();
        avoidClashes();
        for (Part& p : score_.parts)
            trim(p);
        return std::move(score_);
    }

private:
    Part& part(const Voice& v) {
        for (Part& p : score_.parts)
            if (p.name == v.name)
                return p;
        std::abort();
    }

    uint32_t barTick(int bar) const { return static_cast<uint32_t>(bar * s_.beatsPerBar * kBeat); }

    uint8_t vel(int base, int spread) {
        return static_cast<uint8_t>(std::clamp(base + rng_.between(-spread, spread), 1, 127));
    }

    uint32_t humanize(uint32_t tick) {
        return tick == 0 ? 0 : static_cast<uint32_t>(static_cast<int>(tick) + rng_.between(-4, 4));
    }

    void add(const Voice& v, uint32_t tick, uint32_t length, int key, uint8_t velocity) {
        part(v).notes.push_back({humanize(tick), length, static_cast<uint8_t>(key), velocity});
    }

    // Melody ---------------------------------------------------------------

    struct Motif {
        std::vector<double> rhythm;
        std::vector<int> steps;  // scale steps from note to note
    };

    Motif motif(Random& r) {
        const auto& rhythms = s_.beatsPerBar == 3 ? kRhythms3 : kRhythms4;
        Motif m{rhythms[static_cast<size_t>(r.between(0, static_cast<int>(rhythms.size()) - 1))],
                {}};
        static const int kSteps[] = {-2, -1, -1, 0, 1, 1, 2, -1, 1};
        for (size_t i = 0; i < m.rhythm.size(); ++i)
            m.steps.push_back(kSteps[r.between(0, 8)]);
        return m;
    }

    std::vector<int> melodyKeys() const {
        std::vector<int> keys;
        for (int k = s_.melody.low; k <= s_.melody.high; ++k)
            if (h_.inMelodyScale(k))
                keys.push_back(k);
        return keys;
    }

    // The key of the scale nearest to `key` that `accept` takes.
    template <class Accept>
    int nearest(int key, Accept accept) const {
        for (int d = 0; d <= 12; ++d)
            for (int k : {key - d, key + d})
                if (k >= s_.melody.low && k <= s_.melody.high && accept(k))
                    return k;
        return key;
    }

    void melodySection(char letter, int firstBar, const std::vector<int>& prog) {
        // Both statements of a section share chords and rhythms; the variation
        // draws new steps from its own seed.
        Random shape(s_.seed * 31 + static_cast<uint64_t>(std::toupper(letter)));
        const Motif main = motif(shape);
        const Motif contrast = motif(shape);
        Random steps(s_.seed * 131 + static_cast<uint64_t>(letter));
        const std::vector<int> keys = melodyKeys();
        const int centre =
            (s_.melody.low + s_.melody.high) / 2 + (std::toupper(letter) == 'B' ? 3 : 0);

        // Every statement starts afresh, so a section returns as it was heard.
        lastKey_.reset();
        const int phrases = kSectionBars / kPhraseBars;
        for (int phrase = 0; phrase < phrases; ++phrase) {
            Motif m = phrase == 2 ? contrast : main;
            if (std::islower(letter) || phrase == 3)
                for (int& st : m.steps)
                    st = std::clamp(st + steps.between(-1, 1), -2, 2);
            double beat = 0;
            const double phraseBeats = kPhraseBars * s_.beatsPerBar;
            for (size_t i = 0; i < m.rhythm.size(); ++i) {
                const double len = std::abs(m.rhythm[i]);
                const bool rest = m.rhythm[i] < 0;
                const double at = phrase * phraseBeats + beat;
                beat += len;
                if (rest)
                    continue;
                const int bar = static_cast<int>(at) / s_.beatsPerBar;
                const int degree = prog[static_cast<size_t>(bar)];
                const bool phraseEnd =
                    i + 1 == m.rhythm.size() || (i + 2 == m.rhythm.size() && m.rhythm.back() < 0);
                const bool strong = std::fmod(at, s_.beatsPerBar) == 0 || len >= 2 || phraseEnd;

                // A statement's first note starts from the scale key nearest the middle.
                int target = *std::min_element(keys.begin(), keys.end(), [&](int a, int b) {
                    return std::abs(a - centre) < std::abs(b - centre);
                });
                if (lastKey_) {
                    auto it = std::lower_bound(keys.begin(), keys.end(), *lastKey_);
                    long idx = it - keys.begin();
                    int step = m.steps[i];
                    // Lean back towards the middle of the range.
                    if (*lastKey_ > centre + 7 && step > 0)
                        step = -step;
                    if (*lastKey_ < centre - 7 && step < 0)
                        step = -step;
                    idx = std::clamp<long>(idx + step, 0, static_cast<long>(keys.size()) - 1);
                    target = keys[static_cast<size_t>(idx)];
                }
                int key = target;
                if (phraseEnd && phrase == phrases - 1 && degree == 0) {
                    key = nearest(target, [&](int k) { return k % 12 == h_.pitchClass(0); });
                } else if (phraseEnd && phrase == 0) {
                    // An open ending: a chord note other than the tonic.
                    key = nearest(target, [&](int k) {
                        return h_.inTriad(k, degree) && k % 12 != h_.pitchClass(0);
                    });
                } else if (strong) {
                    key = nearest(target, [&](int k) {
                        return h_.inTriad(k, degree) && h_.inMelodyScale(k);
                    });
                    if (!h_.inTriad(key, degree))
                        key = nearest(target, [&](int k) { return h_.inTriad(k, degree); });
                }
                lastKey_ = key;

                // A gentle swell to the middle of each phrase.
                const double arc = std::sin(M_PI * (beat - len / 2) / phraseBeats);
                const int v = s_.melody.velocity + static_cast<int>(std::lround(6 * arc)) -
                              (std::islower(letter) ? 3 : 0);
                const double held = phraseEnd ? 0.85 : 0.96;
                const auto start = barTick(firstBar) + static_cast<uint32_t>(at * kBeat);
                add(s_.melody, start, static_cast<uint32_t>(len * held * kBeat), key, vel(v, 3));
            }
        }
    }

    // Accompaniment, pad and bass -------------------------------------------

    void accompany(int bar, int degree, bool last) {
        const Voice& v = s_.accompaniment;
        const std::vector<int> t = h_.spread(degree, v.low);
        const uint32_t start = barTick(bar);
        const bool three = s_.beatsPerBar == 3;
        auto note = [&](double beat, size_t idx, int velocity, double beats) {
            const auto at = start + static_cast<uint32_t>(beat * kBeat);
            const double room = s_.beatsPerBar - beat;
            // Under the pedal the strings ring on after the key is let go.
            const double len = std::min(beats, room);
            add(v, at, static_cast<uint32_t>(len * kBeat) - 20, t[idx], vel(velocity, 2));
        };
        if (s_.pedal) {
            // Lift just before the bar, press again just after the new chord.
            if (bar > 0)
                part(v).controllers.push_back({start - 20, 64, 0});
            part(v).controllers.push_back({start + 30, 64, 127});
        }
        const int base = v.velocity - (last ? 6 : 0);
        if (last) {
            for (size_t i : {size_t{0}, size_t{1}, size_t{2}, size_t{3}})
                note(0.1 * static_cast<double>(i), i, base, s_.beatsPerBar);
            return;
        }
        switch (s_.texture) {
            case Texture::BrokenChord: {
                const std::vector<size_t> up = three ? std::vector<size_t>{0, 1, 2, 3, 2, 1}
                                                     : std::vector<size_t>{0, 1, 2, 3, 4, 3, 2, 1};
                for (size_t i = 0; i < up.size(); ++i)
                    note(0.5 * static_cast<double>(i), up[i], base + (i == 0 ? 6 : 0), 1);
                break;
            }
            case Texture::HarpSweep: {
                for (size_t i = 0; i < t.size(); ++i)
                    note(0.5 * static_cast<double>(i), i, base + (i == 0 ? 5 : 0) - int(i / 2),
                         s_.beatsPerBar);
                break;
            }
            case Texture::GuitarPicking: {
                const std::vector<size_t> pick = three
                                                     ? std::vector<size_t>{0, 2, 3, 4, 3, 2}
                                                     : std::vector<size_t>{0, 2, 3, 4, 1, 2, 3, 4};
                for (size_t i = 0; i < pick.size(); ++i)
                    note(0.5 * static_cast<double>(i), pick[i], base + (i % 4 == 0 ? 5 : 0), 1);
                break;
            }
            case Texture::Pulse:
                for (int b = 0; b < s_.beatsPerBar; ++b)
                    note(b, static_cast<size_t>(2 + b % 2 + (b == 2 ? 1 : 0)),
                         base + (b == 0 ? 4 : 0), 0.9);
                break;
            case Texture::Sparse: {
                const double half = three ? 1.0 : 2.0;
                note(0, 0, base + 4, half);
                for (size_t i : {size_t{2}, size_t{3}, size_t{4}})
                    note(half, i, base - 2, s_.beatsPerBar - half);
                break;
            }
        }
    }

    // A close voicing that moves as little as it can from the last one.
    std::vector<int> voicing(int degree) {
        const Voice& v = *s_.pad;
        const auto t = h_.triad(degree);
        std::vector<int> best;
        int bestCost = 1 << 30;
        for (int inversion = 0; inversion < 3; ++inversion) {
            for (int low = v.low; low <= v.high - 12; ++low) {
                if (low % 12 != t[static_cast<size_t>(inversion)])
                    continue;
                std::vector<int> keys{low};
                for (int i = 1; i < 3; ++i) {
                    int k = keys.back() + 1;
                    while (k % 12 != t[static_cast<size_t>((inversion + i) % 3)])
                        ++k;
                    keys.push_back(k);
                }
                keys.push_back(low + 12);
                if (keys.back() > v.high)
                    continue;
                int cost = 0;
                for (size_t i = 0; i < keys.size(); ++i)
                    cost += lastPad_.empty() ? std::abs(keys[i] - (v.low + v.high) / 2)
                                             : std::abs(keys[i] - lastPad_[i]);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = keys;
                }
            }
        }
        return best;
    }

    void padBar(int bar, int degree, bool last) {
        const Voice& v = *s_.pad;
        Part& p = part(v);
        if (bar > 0 && degree == lastPadDegree_ && !last) {
            // The same chord again: hold on instead of striking it anew.
            for (size_t i = p.notes.size() - lastPad_.size(); i < p.notes.size(); ++i)
                p.notes[i].length += barTick(1);
            return;
        }
        lastPad_ = voicing(degree);
        lastPadDegree_ = degree;
        const uint32_t len = barTick(last ? 2 : 1) - 20;
        for (int key : lastPad_)
            add(v, barTick(bar), len, key, vel(v.velocity, 2));
    }

    void bassBar(int bar, int degree, bool last) {
        const Voice& v = *s_.bass;
        const int root = h_.spread(degree, v.low)[0];
        add(v, barTick(bar), barTick(last ? 2 : 1) - 30, root, vel(v.velocity - (last ? 4 : 0), 2));
    }

    // Slow down over the last bars and let every part fade.
    void ending(int bars) {
        score_.tempi.push_back({0, s_.bpm});
        const int beats = 3 * s_.beatsPerBar;
        const int first = (bars - 2) * s_.beatsPerBar;
        double bpm = s_.bpm;
        for (int b = 0; b < beats; ++b) {
            bpm *= 0.97;
            score_.tempi.push_back({static_cast<uint32_t>((first + b) * kBeat), bpm});
        }
        const uint32_t from = barTick(bars - 2);
        const uint32_t to = score_.endTick;
        for (Part& p : score_.parts)
            for (int i = 1; i <= 8; ++i)
                p.controllers.push_back({from + (to - from) * static_cast<uint32_t>(i) / 8, 11,
                                         static_cast<uint8_t>(127 - i * 7)});
    }

    void tidy() {
        for (Part& p : score_.parts) {
            std::stable_sort(p.notes.begin(), p.notes.end(),
                             [](const Note& a, const Note& b) { return a.tick < b.tick; });
            for (Note& n : p.notes)
                n.length = std::min(n.length, score_.endTick - n.tick);
        }
    }

    // Levels the part by the piece's trim: FluidSynth attenuates by 40 log10(v / 127) dB for
    // both the channel volume and the velocity, so the trim goes to the volume as far as it
    // reaches and the rest to the velocities, which stay soft (at most 72).
    void trim(Part& p) const {
        for (Controller& c : p.controllers) {
            if (c.number != 7)
                continue;
            const double wanted = c.value * std::pow(10.0, s_.gainDb / 40.0);
            const double volume = std::clamp(wanted, 1.0, 127.0);
            c.value = static_cast<uint8_t>(std::lround(volume));
            const double rest = wanted / volume;
            for (Note& n : p.notes)
                n.velocity = static_cast<uint8_t>(std::clamp<long>(
                    std::lround(n.velocity * rest), 1, std::max<int>(72, n.velocity)));
        }
    }

    // No melody note is held half a beat or longer a minor second (or a minor ninth, or a
    // wider compound of it) from a note of another part: such a note moves to the nearest key
    // of the melody's scale that clashes with nothing, a chord tone where it can.
    void avoidClashes() {
        constexpr uint32_t kHeld = kBeat / 2;
        std::vector<Sounding> others;
        for (const Part& p : score_.parts) {
            if (p.name == s_.melody.name)
                continue;
            const auto notes = sounding(p, score_.endTick);
            others.insert(others.end(), notes.begin(), notes.end());
        }
        const std::vector<int> keys = melodyKeys();
        for (Note& n : part(s_.melody).notes) {
            const auto clashes = [&](int key) {
                for (const Sounding& o : others) {
                    const uint32_t from = std::max(n.tick, o.from);
                    const uint32_t to = std::min(n.tick + n.length, o.to);
                    if (to > from && to - from >= kHeld && std::abs(key - o.key) % 12 == 1)
                        return true;
                }
                return false;
            };
            if (!clashes(n.key))
                continue;
            int best = -1;
            for (const int k : keys) {
                if (clashes(k))
                    continue;
                if (best < 0 || std::abs(k - n.key) < std::abs(best - n.key))
                    best = k;
            }
            if (best >= 0)
                n.key = static_cast<uint8_t>(best);
        }
    }

    const Style& s_;
    Harmony h_;
    Random rng_;
    Score score_;
    std::optional<int> lastKey_;
    std::vector<int> lastPad_;
    int lastPadDegree_ = -1;
};

}  // namespace

Score compose(const Style& style) {
    return Composer(style).run();
}

bool inMode(const Style& style, int key) {
    return std::any_of(style.mode.begin(), style.mode.end(),
                       [&](int step) { return (style.tonic + step) % 12 == key % 12; });
}

int cadenceDegree(const Style& style) {
    const Harmony h{style};
    for (const int degree : {3, 1, 4}) {
        const auto t = h.triad(degree);
        const int fifth = (t[2] - t[0] + 12) % 12;
        if (fifth == 7)
            return degree;
    }
    return 4;
}

std::vector<Sounding> sounding(const Part& part, uint32_t endTick) {
    std::vector<Controller> pedal;
    for (const Controller& c : part.controllers)
        if (c.number == 64)
            pedal.push_back(c);
    std::stable_sort(pedal.begin(), pedal.end(),
                     [](const Controller& a, const Controller& b) { return a.tick < b.tick; });
    std::vector<Sounding> out;
    for (const Note& n : part.notes) {
        uint32_t to = n.tick + n.length;
        bool down = false;
        for (const Controller& c : pedal) {
            if (c.tick > to) {
                if (down && c.value < 64) {
                    to = c.tick;
                    down = false;
                    break;
                }
                continue;
            }
            down = c.value >= 64;
        }
        if (down)
            to = endTick;
        out.push_back({n.tick, to, n.key});
    }
    return out;
}
