#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "Dsp.h"
#include "Random.h"

namespace datagen {

// A curve through (time, value) points with smooth (raised-cosine) steps between them; flat
// before the first point and after the last.
class Contour {
public:
    Contour(std::initializer_list<std::pair<double, double>> points) : points_(points) {}
    explicit Contour(std::vector<std::pair<double, double>> points) : points_(std::move(points)) {}
    double at(double t) const;

private:
    std::vector<std::pair<double, double>> points_;
};

// A decaying sine whose pitch rises as it fades: the ring of an air bubble caught in water.
// Added into `out` from `at` on, wrapping past its end.
void addBubble(Mono& out, std::size_t at, double freq, double decaySeconds, double rise,
               double amp);

// A short filtered tick: a small drop hitting leaves, ground or a roof.
void addTick(Mono& out, std::size_t at, double freq, double decaySeconds, double amp);

// A harmonic voice: the phase follows `freq(t)`, each harmonic k has weight 1/k^tilt, limited
// below the Nyquist frequency, and the whole is shaped by `amp(t)`.
template <class Freq, class Amp>
Mono harmonicVoice(double seconds, Freq&& freq, Amp&& amp, double tilt, int maxHarmonics) {
    Mono out(samplesFor(seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double a = amp(t);
        const double f = freq(t);
        phase += 2.0 * kPi * f / kRate;
        if (phase > 2.0 * kPi) {
            phase -= 2.0 * kPi;
        }
        if (a <= 0.0) {
            continue;
        }
        double s = 0.0;
        for (int k = 1; k <= maxHarmonics; ++k) {
            // Harmonics fade out over the top 4 kHz below 18 kHz instead of switching off, so
            // a moving pitch never clicks as one crosses the limit.
            const double room = std::clamp((18000.0 - k * f) / 4000.0, 0.0, 1.0);
            if (room <= 0.0) {
                break;
            }
            s += room * std::sin(k * phase) / std::pow(static_cast<double>(k), tilt);
        }
        out[i] = static_cast<float>(a * s);
    }
    return out;
}

// Filters a sound through a set of parallel band-pass resonances (formants) of the given
// centre, Q and gain in dB, as a throat or a body shapes a raw voice.
Mono formants(const Mono& source, std::initializer_list<std::tuple<double, double, double>> bands);

// A few quiet, darker echoes of the sound: a little of the space around a distant call.
Mono withSpace(const Mono& dry, Rng& rng, double amount, double tailSeconds);

// The reflections alone of a looping sound in a small room, different on each side: a stereo
// image around a sound at the centre.
Stereo roomOf(const Mono& dry, Rng& rng, double amount, double tailSeconds);

// A one-shot sound placed in the stereo field along `pan(t)` (-1 left .. 1 right), with a tail
// of diffuse reflections on both sides.
Stereo inSpace(const Mono& dry, Rng& rng, const Contour& pan, double amount, double tailSeconds);

// Holds back the rise of a sound's level (10 ms blocks) to at most `dbPerSecond`, from 30 dB
// under its peak: a sound that swells in, however sharply it was made to begin.
void easeIn(Mono& x, double dbPerSecond);

Mono silence(double seconds);

// Rounds off the tallest peaks of a noisy sound (tanh), so it can be played louder without
// standing taller; noise stays noise.
void saturate(Mono& x, double drive);

}  // namespace datagen
