#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/Mixer.h"
#include "player/AutoOffFade.h"

namespace {

// Scaled time: one second is 100 frames.
constexpr uint32_t kSecond = 100;

// A mixer playing a steady full-scale signal, and the fade on top of it.
struct Rig {
    mixer::Mixer mixer;
    std::shared_ptr<StreamSource> stream = std::make_shared<StreamSource>(4 * kSecond);
    AutoOffFade fade{mixer, kSecond};

    Rig() { mixer.attach(stream); }

    // The left channel of one second of output.
    std::vector<float> second() {
        const std::vector<float> ones(2 * kSecond, 1.0f);
        stream->write(ones.data(), kSecond);
        std::vector<float> out(2 * kSecond);
        mixer.render(out.data(), kSecond);
        std::vector<float> left(kSecond);
        for (size_t i = 0; i < kSecond; ++i)
            left[i] = out[2 * i];
        return left;
    }
};

}  // namespace

TEST(AutoOffFade, GainFallsFromFullToSilence) {
    EXPECT_FLOAT_EQ(AutoOffFade::gainAt(40), 1.0f);
    EXPECT_FLOAT_EQ(AutoOffFade::gainAt(30), 1.0f);
    EXPECT_FLOAT_EQ(AutoOffFade::gainAt(15), 0.25f);
    EXPECT_FLOAT_EQ(AutoOffFade::gainAt(0), 0.0f);
    for (int r = 1; r <= 30; ++r)
        EXPECT_LT(AutoOffFade::gainAt(r - 1), AutoOffFade::gainAt(r));
}

// The countdown of a 15 minute timer from the tick before the window to the
// stop: the level falls smoothly with no step, and reaches silence at the stop.
TEST(AutoOffFade, LastThirtySecondsFadeSmoothlyToSilence) {
    Rig rig;
    float previous = 1.0f;
    for (int elapsed = 869; elapsed < 900; ++elapsed) {
        rig.fade.update(true, true, elapsed, 900);
        for (const float v : rig.second()) {
            EXPECT_LE(v, previous + 1e-6f) << "at " << elapsed;
            EXPECT_LT(previous - v, 0.001f) << "step at " << elapsed;
            previous = v;
        }
        if (elapsed == 870) {
            EXPECT_NEAR(previous, AutoOffFade::gainAt(29), 1e-4f);
        }
    }
    EXPECT_NEAR(previous, 0.0f, 1e-4f);
}

struct EndCase {
    const char* name;
    bool armed;
    bool playing;
    int elapsed;
};

class FadeEnds : public testing::TestWithParam<EndCase> {};

// Stop, start again (the count restarts), another duration, Enable unchecked,
// or the stop of the timer itself: the level is back in the very next frame.
TEST_P(FadeEnds, LevelReturnsAtOnce) {
    const EndCase& c = GetParam();
    Rig rig;
    for (int elapsed = 870; elapsed < 885; ++elapsed) {
        rig.fade.update(true, true, elapsed, 900);
        rig.second();
    }
    rig.fade.update(c.armed, c.playing, c.elapsed, 900);
    EXPECT_FLOAT_EQ(rig.second().front(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(AutoOffFade, FadeEnds,
                         testing::Values(EndCase{"Stopped", true, false, 885},
                                         EndCase{"Restarted", true, true, 0},
                                         EndCase{"Unchecked", false, true, 885},
                                         EndCase{"TimerStoppedPlayback", true, false, 900}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AutoOffFade, NothingChangesOutsideTheWindow) {
    Rig rig;
    for (int elapsed : {0, 500, 869})
        rig.fade.update(true, true, elapsed, 900);
    rig.fade.update(false, true, 890, 900);
    rig.fade.update(true, false, 890, 900);
    EXPECT_FLOAT_EQ(rig.second().back(), 1.0f);
}
