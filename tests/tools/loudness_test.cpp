// The loudness meter against sounds whose BS.1770 loudness is known.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

#include "Loudness.h"

namespace {

constexpr int kRate = 44100;

// A sine on both channels, `level` dBFS peak, for `seconds`.
std::vector<float> sine(double hz, double level, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    const double a = std::pow(10.0, level / 20.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<float>(a * std::sin(2.0 * std::numbers::pi * hz * i / kRate));
    }
    return out;
}

std::vector<float> operator+(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    const char* what;
    std::vector<float> sound;
    double integrated;
    double loudest;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class Meter : public ::testing::TestWithParam<Case> {};

TEST_P(Meter, MeasuresTheKnownLoudness) {
    const Case& c = GetParam();
    const auto m = loudness::measure({c.sound, c.sound}, kRate, false);
    EXPECT_NEAR(m.integrated, c.integrated, 0.1);
    EXPECT_NEAR(m.loudestMomentary(), c.loudest, 0.1);
}

// A 997 Hz sine at 0 dBFS on one channel reads -3.01 LUFS, so on both channels its level.
INSTANTIATE_TEST_SUITE_P(
    Sounds, Meter,
    ::testing::Values(
        Case{"a steady tone reads its level", sine(997, -20, 10), -20.0, -20.0},
        // Only the three windows that straddle the step count beside the tone's own.
        Case{"silence does not count (absolute gate)",
             sine(997, -20, 5) + std::vector<float>(5 * kRate, 0.0f), -20.1, -20.0},
        Case{"a part 20 dB down does not count (relative gate)",
             sine(997, -20, 5) + sine(997, -40, 5), -20.1, -20.0},
        Case{"a part 6 dB down counts", sine(997, -20, 5) + sine(997, -26, 5), -22.1, -20.0},
        Case{"a 100 ms burst is a quarter of a 400 ms window", sine(997, -20, 0.1), -26.0, -26.0},
        // The K-weighting's response at 44.1 kHz: -1.8 dB at 100 Hz, +3.4 dB at 8 kHz.
        Case{"the low end is weighed down", sine(100, -20, 10), -21.8, -21.8},
        Case{"the high end is weighed up", sine(8000, -20, 10), -16.6, -16.6}));

TEST(Meter, ALoopIsMeasuredAcrossItsJoinAndPeaksAreSamplePeaks) {
    // One 100 ms burst in a 1 s loop: every window that holds it is counted,
    // also those that wrap round the end.
    auto loop = std::vector<float>(9 * kRate / 10, 0.0f) + sine(997, -6, 0.1);
    const auto m = loudness::measure({loop, loop}, kRate, true);
    ASSERT_EQ(m.momentary.size(), 10u);
    EXPECT_NEAR(m.integrated, -12.0, 0.1);
    EXPECT_NEAR(loudness::gainToDb(m.peak), -6.0, 0.01);
    EXPECT_LT(m.medianMomentary(), -40.0);
}

}  // namespace
