#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "Sounds.h"
#include "Voices.h"

namespace datagen {

namespace {

// A field cricket: chirps of a few pulses of an almost pure tone that sags a little in pitch
// within each pulse, repeated at a steady but not exact rhythm, with an occasional pause.
struct Cricket {
    double freq;
    double period;  // seconds between chirps
    int pulses;
    double pan;
    double level;
    // How far its pace drifts (a fraction of the period) and how often it breaks off a phrase
    // for a second or two: a singer heard on its own is no metronome.
    double wander = 0.0;
    double breaks = 0.0;
};

// On and off times of one singer over a looping stretch: it sings for a while, falls silent, and
// starts again, each at its own pace. Values 0..1 with soft edges, `samples` long.
Mono bouts(Rng& rng, std::size_t samples, double meanOn, double meanOff, double ramp = 1.5) {
    Mono env(samples, 0.0f);
    const double seconds = static_cast<double>(samples) / kRate;
    for (double t = rng.uniform(0.0, meanOff); t < seconds;) {
        const double on = std::max(1.0, rng.exponential(meanOn));
        for (double u = 0.0; u < on + 2 * ramp; u += 1.0 / kRate) {
            const double edge = std::min({1.0, u / ramp, (on + 2 * ramp - u) / ramp});
            float& e = env[samplesFor(t + u) % samples];
            e = std::max(e, static_cast<float>(0.5 - 0.5 * std::cos(kPi * edge)));
        }
        t += on + 2 * ramp + std::max(0.5, rng.exponential(meanOff));
    }
    return env;
}

// Singers join and leave the chorus gradually over `ramp` seconds, never switched on or off.
void addCricket(Stereo& out, Rng& rng, const Cricket& cricket, double ramp = 1.5) {
    const double pulseSeconds = 0.016;
    const auto chirpOf = [&](double freq) {
        Mono chirp = silence(cricket.pulses * 0.027 + 0.02);
        for (int k = 0; k < cricket.pulses; ++k) {
            const std::size_t at = samplesFor(k * 0.027);
            const std::size_t len = samplesFor(pulseSeconds);
            double phase = 0.0;
            for (std::size_t i = 0; i < len; ++i) {
                const double x = static_cast<double>(i) / len;
                phase += 2.0 * kPi * freq * (1.0 - 0.035 * x) / kRate;
                const double env = std::pow(std::sin(kPi * x), 1.5) * (k == 0 ? 0.8 : 1.0);
                chirp[at + i] +=
                    static_cast<float>(env * (std::sin(phase) + 0.05 * std::sin(2 * phase)));
            }
        }
        return chirp;
    };
    const double seconds = static_cast<double>(out.frames()) / kRate;
    const Mono singing = bouts(rng, out.frames(), 14.0, 4.0, ramp);
    std::vector<double> times;
    if (cricket.wander > 0.0) {
        // Its pace drifts and it breaks off now and then. It starts anywhere round the loop, so
        // its one uneven gap at the join falls where no other singer's does.
        const LoopedDrift pace(rng, 9);
        const double start = rng.uniform(0.0, seconds);
        for (double u = 0.0; u < seconds - cricket.period;) {
            const double t = std::fmod(start + u, seconds);
            times.push_back(t);
            u += cricket.period * (1.0 + cricket.wander * pace.at(t / seconds)) *
                 (1.0 + 0.04 * rng.gauss());
            if (rng.chance(cricket.breaks)) {
                u += rng.uniform(0.8, 2.5);
            }
        }
    } else {
        // Chirps are placed round the loop, so the rhythm carries on across the join.
        const int chirps = static_cast<int>(std::floor(seconds / cricket.period));
        const double step = seconds / chirps;
        const double offset = rng.uniform(0.0, step);
        for (int c = 0; c < chirps; ++c) {
            times.push_back(offset + c * step + rng.gauss() * 0.012 * step);
        }
    }
    for (const double t : times) {
        const double on = singing[samplesFor(std::max(0.0, t)) % out.frames()];
        if (on < 0.02 || rng.chance(0.05)) {
            continue;
        }
        const double amp = cricket.level * on * rng.uniform(0.8, 1.0);
        addLooped(out, samplesFor(std::max(0.0, t)),
                  chirpOf(cricket.freq * rng.uniform(0.993, 1.007)), amp, cricket.pan);
    }
}

// One singing insect of a population: noise in a narrow band around its own carrier, which
// wanders a little, pulsed at its own rate, singing in bouts, its distance in its level and
// brightness. Many of them make a chorus with no fixed line in it.
struct Insect {
    double freq;
    double q;
    double pulseHz;
    double sharpness;  // power of the pulse shape: higher, shorter pulses
    double pan;
    double level;
    double meanOn, meanOff;  // bouts, seconds
};

void addInsect(Stereo& out, Rng& rng, const Insect& insect, double ramp = 1.5) {
    const std::size_t n = out.frames();
    Mono voice = whiteNoise(rng, n);
    const LoopedDrift wander(rng, 23);
    const LoopedDrift tempo(rng, 7);
    // A whole number of pulses over the loop, so the pulse train runs on across the join.
    std::vector<double> rate(n);
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        rate[i] = insect.pulseHz * (1.0 + 0.04 * tempo.at(static_cast<double>(i) / n)) / kRate;
        total += rate[i];
    }
    const double fit = std::max(1.0, std::round(total)) / total;
    const Mono singing = bouts(rng, n, insect.meanOn, insect.meanOff, ramp);
    const double far = 1.0 - insect.level;  // the farther, the darker
    double phase = rng.uniform();
    processLooped(
        voice, [&, n, band = Svf(), band2 = Svf(), air = Biquad::lowpass(16000.0 - 9000.0 * far)](
                   std::size_t i, double x) mutable {
            if (i % 32 == 0) {
                const double f = insect.freq * (1.0 + 0.03 * wander.at(static_cast<double>(i) / n));
                band.tune(f, insect.q);
                band2.tune(f, insect.q);
            }
            return air(band2(band(x).band).band);
        });
    normalise(voice);
    Mono sung(n);
    for (std::size_t i = 0; i < n; ++i) {
        phase += rate[i] * fit;
        const double pulse = std::pow(0.5 - 0.5 * std::cos(2.0 * kPi * phase), insect.sharpness);
        sung[i] = static_cast<float>(insect.level * singing[i] * pulse * voice[i]);
    }
    addLooped(out, 0, sung, 1.0, insect.pan);
}

}  // namespace

Stereo jungleBed(Rng& rng) {
    const std::size_t n = samplesFor(64.0);
    Stereo out(n);

    // Warm, humid air and distant life: a soft low bed.
    Stereo air = stereoNoise(rng, n, 0.4);
    const LoopedDrift airDrift(rng, 19);
    shapeLooped(air, [&, n] {
        return [&, n, pink = PinkFilter(), lp = Biquad::lowpass(1200, 0.6),
                hp = Biquad::highpass(60)](std::size_t i, double x) mutable {
            return (1.0 + 0.25 * airDrift.at(static_cast<double>(i) / n)) * hp(lp(pink(x)));
        };
    });
    normalise(air);
    mix(out, air, 0.0);

    // Leaves stirring: bright noise that comes and goes in small rustles.
    Stereo leaves = stereoNoise(rng, n, 0.1);
    Mono rustleGate = whiteNoise(rng, n);
    processLooped(rustleGate, [lp = Biquad::lowpass(6.0), lp2 = Biquad::lowpass(6.0)](
                                  std::size_t, double x) mutable { return lp2(lp(x)); });
    normalise(rustleGate);
    shapeLooped(leaves, [&] {
        return [&, hp = Biquad::highpass(1500), lp = Biquad::lowpass(6000),
                lp2 = Biquad::lowpass(6000)](std::size_t i, double x) mutable {
            // Squared so that the leaves mostly rest; capped so no single rustle stands out.
            const double gate = std::clamp(static_cast<double>(rustleGate[i]), 0.0, 1.8);
            return gate * gate * lp2(lp(hp(x)));
        };
    });
    normalise(leaves);
    mix(out, leaves, -16.0);

    // The insects of the canopy: a population, each with its own carrier, pulse rate, bouts
    // and distance; a few near and loud, most far.
    Stereo insects(n);
    for (int k = 0; k < 18; ++k) {
        const double near = k < 3 ? rng.uniform(0.7, 1.0) : rng.uniform(0.2, 0.6);
        addInsect(insects, rng,
                  {std::exp(rng.uniform(std::log(2800.0), std::log(9000.0))), rng.uniform(3.0, 9.0),
                   std::exp(rng.uniform(std::log(18.0), std::log(160.0))), rng.uniform(1.0, 4.0),
                   rng.uniform(-0.9, 0.9), near, rng.uniform(4.0, 14.0), rng.uniform(3.0, 12.0)});
    }
    normalise(insects);
    mix(out, insects, -5.0);

    // Two crickets near by, each keeping its own loose time.
    Stereo crickets(n);
    addCricket(crickets, rng, {7600, 0.7, 3, 0.65, 0.35, 0.25, 0.1});
    addCricket(crickets, rng, {4300, 1.1, 4, -0.7, 0.35, 0.15, 0.05});
    normalise(crickets);
    mix(out, crickets, -11.0);

    // Tree frogs knocking in pairs somewhere to the left.
    Stereo frogs(n);
    const double seconds = static_cast<double>(n) / kRate;
    const Mono calling = bouts(rng, n, 8.0, 6.0);
    for (double t = 0.4; t < seconds - 0.3; t += rng.uniform(1.0, 1.9)) {
        const double on = calling[samplesFor(t)];
        if (on < 0.05) {
            continue;
        }
        const double pan = rng.uniform(-0.6, -0.2);
        Mono pair = silence(0.2);
        const double pitch = rng.uniform(1750, 2050);
        addTick(pair, 0, pitch, rng.uniform(0.006, 0.01), 1.0);
        addTick(pair, samplesFor(rng.uniform(0.1, 0.13)), pitch * rng.uniform(0.96, 1.0),
                rng.uniform(0.006, 0.01), rng.uniform(0.6, 0.9));
        addLooped(frogs, samplesFor(t), pair, on, pan);
    }
    normalise(frogs);
    mix(out, frogs, -14.0);

    // The canopy's own air: a faint, moving hiss of leaves and tiny insects up to the top of
    // hearing, so the crickets' overtones do not stand alone up there.
    Stereo canopy = stereoNoise(rng, n, 0.1);
    const LoopedDrift canopyDrift(rng, 23);
    shapeLooped(canopy, [&, n] {
        return [&, n, hp = Biquad::highpass(7000), lp = Biquad::lowpass(16000)](std::size_t i,
                                                                                double x) mutable {
            return (1.0 + 0.3 * canopyDrift.at(static_cast<double>(i) / n)) * lp(hp(x));
        };
    });
    normalise(canopy);
    mix(out, canopy, -30.0);
    // Under the canopy: the insects' high band stands out over the warm air.
    colour(out, {Biquad::peak(3500, 0.7, 4.0)});
    return out;
}

// The night's singers come and go slowest of all: no voice of its chorus stops at once.
constexpr double kNightRamp = 2.5;

Stereo summerNight(Rng& rng) {
    const std::size_t n = samplesFor(64.0);
    Stereo out(n);

    // Soft air of a still night.
    Stereo air = stereoNoise(rng, n, 0.4);
    const LoopedDrift airDrift(rng, 15);
    shapeLooped(air, [&, n] {
        return [&, n, pink = PinkFilter(), lp = Biquad::lowpass(500, 0.6),
                hp = Biquad::highpass(50)](std::size_t i, double x) mutable {
            return (1.0 + 0.3 * airDrift.at(static_cast<double>(i) / n)) * hp(lp(pink(x)));
        };
    });
    normalise(air);
    mix(out, air, -5.0);

    // The far chorus: two species of crickets, none of them close, filling the night between
    // the near ones. Each species swells and ebbs as one, as a field of them answer each other
    // or a breath of air carries them, and each singer drifts in its own pace: no steady band.
    Stereo chorus(n);
    for (const auto& [carrier, fastest, slowest] :
         {std::tuple{4100.0, 0.45, 0.6}, std::tuple{4900.0, 0.7, 1.0}}) {
        Stereo species(n);
        for (int k = 0; k < 16; ++k) {
            addCricket(species, rng,
                       {carrier * rng.uniform(0.96, 1.04), rng.uniform(fastest, slowest),
                        rng.integer(2, 4), rng.bipolar() * 0.9, rng.uniform(0.3, 1.0), 0.08, 0.02},
                       kNightRamp);
        }
        const LoopedDrift swell(rng, 7);
        shapeLooped(species, [&, n] {
            return [&, n](std::size_t i, double x) {
                return std::max(0.6, 1.0 + 0.3 * swell.at(static_cast<double>(i) / n)) * x;
            };
        });
        mix(chorus, species, 0.0);
    }
    normalise(chorus);
    // Farther off, more of them than can be told apart: a soft wash under the singers, so the
    // night between their chirps is never empty.
    Stereo wash(n);
    for (int k = 0; k < 40; ++k) {
        addCricket(wash, rng,
                   {rng.uniform(3800, 5200), rng.uniform(0.4, 0.9), rng.integer(2, 4),
                    rng.bipolar() * 0.9, rng.uniform(0.3, 1.0), 0.08, 0.0},
                   kNightRamp);
    }
    normalise(wash);
    mix(chorus, wash, -6.0);
    shapeLooped(chorus, [] {
        return [lp = Biquad::lowpass(5500, 0.6)](std::size_t, double x) mutable { return lp(x); };
    });
    normalise(chorus);
    mix(out, chorus, 0.0);

    // A few near crickets, each in its own place, heard chirp by chirp over the chorus.
    Stereo near(n);
    // One species: their carriers lie within a few per cent, so their chirps make no tune.
    addCricket(near, rng, {4560, 0.62, 3, -0.55, 1.0, 0.1, 0.0}, kNightRamp);
    addCricket(near, rng, {4490, 0.81, 4, 0.45, 0.8, 0.1, 0.0}, kNightRamp);
    addCricket(near, rng, {4640, 0.55, 3, 0.85, 0.45, 0.1, 0.0}, kNightRamp);
    normalise(near);
    mix(out, near, -14.0);

    // Tree crickets' soft trills, each on its own pitch, taking turns: one falls quiet as others
    // sing on, each a train of distinct pulses. Their pitches spread over the band, so that no
    // part of it rests on one or two singers.
    Stereo trills(n);
    const int trillers = 9;
    for (int k = 0; k < trillers; ++k) {
        addInsect(trills, rng,
                  {2500.0 + 800.0 * (k + rng.uniform()) / trillers, rng.uniform(6.0, 10.0),
                   rng.uniform(30.0, 45.0), 3.0, rng.uniform(-0.9, 0.9), rng.uniform(0.4, 1.0),
                   14.0, 8.0},
                  kNightRamp);
    }
    normalise(trills);
    mix(out, trills, -8.0);

    // The faint hiss of leaves and far water under everything, up to the top of hearing.
    Stereo hush = stereoNoise(rng, n, 0.1);
    shapeLooped(hush, [] {
        return [pink = PinkFilter(), hp = Biquad::highpass(5000), lp = Biquad::lowpass(15000)](
                   std::size_t, double x) mutable { return lp(hp(pink(x))); };
    });
    normalise(hush);
    mix(out, hush, -30.0);
    return out;
}

Mono frogCroak(Rng& rng) {
    const double seconds = 1.6;
    const Contour amp{{0.05, 0.0}, {0.1, 1.0},  {0.38, 0.8}, {0.45, 0.0},
                      {0.8, 0.0},  {0.85, 0.9}, {1.2, 0.7},  {1.28, 0.0}};
    const Contour pitch{{0.05, 125}, {0.45, 150}, {0.8, 120}, {1.28, 148}};
    Mono voice = harmonicVoice(
        seconds, [&](double t) { return pitch.at(t); },
        [&](double t) {
            // The croak is a rattle of separate pulses, about 30 a second.
            const double rattle = std::pow(0.5 + 0.5 * std::sin(2.0 * kPi * 31.0 * t), 2.0);
            return amp.at(t) * rattle;
        },
        1.0, 30);
    Mono shaped = formants(voice, {{420, 4.0, 0.0}, {1250, 5.0, -3.0}, {2300, 6.0, -9.0}});
    normalise(shaped);
    return withSpace(shaped, rng, 0.3, 0.5);
}

Mono cicadaSwell(Rng& rng) {
    // A singing cicada: its tymbals click in quick bursts (40-90 a second, each insect its own
    // rate, wavering), which the ear hears as a buzz; the song swells and fades, and its carrier
    // moves a little with the effort. Nothing above the band the night air lets through.
    const double seconds = rng.uniform(4.0, 6.0);
    Mono out = whiteNoise(rng, samplesFor(seconds));
    const double peakAt = seconds * rng.uniform(0.4, 0.6);
    const Contour level{
        {0.0, 0.0}, {peakAt - 1.0, 0.8}, {peakAt, 1.0}, {peakAt + 0.6, 0.8}, {seconds - 0.1, 0.0}};
    const double rate = rng.uniform(40.0, 90.0);
    const double carrier = 4000.0;  // the species' own song; each take is another insect
    const LoopedDrift waver(rng, 9);
    Svf bandFilter;
    Biquad air = Biquad::lowpass(4500), air2 = Biquad::lowpass(4500), air3 = Biquad::lowpass(4500);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double l = level.at(t);
        if (i % 16 == 0) {
            bandFilter.tune(carrier * (1.0 + 0.12 * l + 0.02 * waver.at(t / seconds)), 5.0);
        }
        phase += rate * (1.0 + 0.05 * waver.at(t / seconds + 0.5)) / kRate;
        const double pulse = std::pow(0.5 + 0.5 * std::cos(2.0 * kPi * phase), 4.0);
        out[i] = static_cast<float>(air3(air2(air(l * (0.03 + pulse) * bandFilter(out[i]).band))));
    }
    return out;
}

}  // namespace datagen
