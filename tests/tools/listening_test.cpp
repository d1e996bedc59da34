// The listening measures on sounds whose answer is known: noise against drops, a loop with a hole
// in it, a sound switched on against one faded in, a buzz against a hiss, a tune moved up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>

#include "Listening.h"

namespace {

using listening::kRate;
using listening::Signal;

constexpr double kPi = std::numbers::pi;

Signal noise(double seconds, unsigned seed = 1) {
    std::mt19937 generator(seed);
    std::normal_distribution<float> gauss(0.0f, 0.1f);
    Signal out(static_cast<std::size_t>(seconds * kRate));
    for (auto& s : out) {
        s = gauss(generator);
    }
    return out;
}

// Adds a 3 kHz tick of 1 ms every 1/perSecond seconds, `gain` times the noise's deviation.
void addTicks(Signal& x, double perSecond, double gain) {
    const auto every = static_cast<std::size_t>(kRate / perSecond);
    for (std::size_t at = every / 2; at + kRate / 1000 < x.size(); at += every) {
        for (std::size_t i = 0; i < kRate / 1000; ++i) {
            x[at + i] += static_cast<float>(0.1 * gain * std::sin(2 * kPi * 3000.0 * i / kRate));
        }
    }
}

Signal tone(double seconds, double hz, double attackSeconds) {
    Signal out(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double ramp = attackSeconds > 0 ? std::min(1.0, t / attackSeconds) : 1.0;
        out[i] = static_cast<float>(0.3 * ramp * ramp * std::sin(2 * kPi * hz * t));
    }
    return out;
}

TEST(Listening, DropsStandOutOfHissWhereNoiseAloneHasNone) {
    const Signal hiss = listening::band(noise(20.0), 2000.0, 8000.0);
    Signal rain = noise(20.0);
    addTicks(rain, 15.0, 8.0);
    const Signal drops = listening::band(rain, 2000.0, 8000.0);
    EXPECT_NEAR(listening::kurtosis(hiss), 3.0, 0.2);
    EXPECT_LT(listening::transientsPerSecond(hiss), 1.0);
    EXPECT_GT(listening::kurtosis(drops), 5.0);
    EXPECT_NEAR(listening::transientsPerSecond(drops), 15.0, 1.0);
}

TEST(Listening, SpectralShapeIgnoresLevelAndTellsColoursApart) {
    const Signal white = noise(10.0);
    Signal quieter = white;
    for (auto& s : quieter) {
        s *= 0.1f;
    }
    const Signal dark = listening::band(white, 0.0, 1000.0);
    const auto w = listening::thirdOctaveLevels(white, 100.0, 10000.0);
    EXPECT_EQ(w.size(), 21u);
    EXPECT_NEAR(listening::shapeDistance(w, listening::thirdOctaveLevels(quieter, 100.0, 10000.0)),
                0.0, 0.01);
    EXPECT_GT(listening::shapeDistance(w, listening::thirdOctaveLevels(dark, 100.0, 10000.0)),
              10.0);
}

TEST(Listening, AHoleInALoopIsALandmarkAndATrough) {
    const Signal steady = noise(32.0);
    Signal holed = steady;
    for (std::size_t i = 10 * kRate; i < 14 * kRate; ++i) {
        holed[i] *= 0.01f;
    }
    EXPECT_LT(listening::loopLandmark(steady).ratio, 2.0);
    const auto mark = listening::loopLandmark(holed);
    EXPECT_GT(mark.ratio, 2.0);
    EXPECT_GE(mark.atSeconds, 9.75);
    EXPECT_LE(mark.atSeconds, 14.0);
    EXPECT_EQ(listening::longestTrough(steady, 15.0), 0.0);
    EXPECT_NEAR(listening::longestTrough(holed, 15.0), 4.0, 0.5);
    EXPECT_LT(listening::hardestGap(listening::band(steady, 2000.0, 8000.0)), 3.0);
    EXPECT_GT(listening::hardestGap(listening::band(holed, 2000.0, 8000.0)), 20.0);
}

TEST(Listening, ASoundSwitchedOnIsTellableFromOneFadedIn) {
    Signal switched(kRate / 2, 0.0f), faded = switched;
    const Signal on = tone(1.0, 1000.0, 0.0), in = tone(1.0, 1000.0, 0.03);
    switched.insert(switched.end(), on.begin(), on.end());
    faded.insert(faded.end(), in.begin(), in.end());
    EXPECT_GT(listening::steepestOnset(switched), 15.0);
    EXPECT_LT(listening::steepestOnset(faded), 15.0);
}

TEST(Listening, ABuzzFluttersWhereAHissHolds) {
    const Signal hiss = listening::band(noise(2.0), 3000.0, 6000.0);
    Signal buzz = hiss;
    for (std::size_t i = 0; i < buzz.size(); ++i) {
        buzz[i] *=
            static_cast<float>(std::pow(0.5 + 0.5 * std::cos(2 * kPi * 60.0 * i / kRate), 4));
    }
    EXPECT_LT(listening::flutterDepth(hiss), 10.0);
    EXPECT_GT(listening::flutterDepth(buzz), 10.0);
}

TEST(Listening, ContoursOfATuneAndTheSameTuneTwoSemitonesUp) {
    const auto low = listening::contour(tone(1.0, 1000.0, 0.01));
    const auto high = listening::contour(tone(1.0, 1000.0 * std::pow(2.0, 2.0 / 12), 0.01));
    EXPECT_NEAR(listening::contourDistance(low, high), 2.0, 0.3);
    EXPECT_NEAR(listening::contourDistance(low, low), 0.0, 1e-9);
}

TEST(Listening, BeatsOfALoopAreCountedOnceEach) {
    Signal loop = noise(60.0);
    for (auto& s : loop) {
        s *= 0.01f;
    }
    // Lub and dub 0.3 s apart, once a second: 60 beats.
    for (std::size_t beat = 0; beat < 60; ++beat) {
        for (const double at : {0.2, 0.5}) {
            const auto from = static_cast<std::size_t>((static_cast<double>(beat) + at) * kRate);
            for (std::size_t i = 0; i < kRate / 20; ++i) {
                loop[from + i] += static_cast<float>(0.5 * std::exp(-20.0 * i / kRate) *
                                                     std::sin(2 * kPi * 200.0 * i / kRate));
            }
        }
    }
    EXPECT_EQ(listening::beats(loop), 60);
}

}  // namespace
