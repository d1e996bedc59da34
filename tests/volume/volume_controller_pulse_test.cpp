// The controller on the real sound server: ALSA's "default" control device is
// the private PulseAudio of the test environment, whose null sink "null" is
// also read and changed with pactl.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>

#include "VolumeCases.h"
#include "audio/AlsaLibrary.h"
#include "volume/SSVolumeController.h"

namespace {

std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p))
        out += buf;
    pclose(p);
    return out;
}

struct SinkVolume {
    long left = -1;
    long right = -1;
};

SinkVolume sinkVolume() {
    const std::string out = run("pactl get-sink-volume null");
    static const std::regex re(R"(front-left: (\d+) .*front-right: (\d+) )");
    std::smatch m;
    if (!std::regex_search(out, m, re))
        return {};
    return {std::stol(m[1]), std::stol(m[2])};
}

bool sinkMuted() {
    return run("pactl get-sink-mute null").find("yes") != std::string::npos;
}

// The sound server's scale runs 0..65536.
long serverValue(uint32_t channel) {
    return std::lround(channel * 65536.0 / 65535.0);
}

void setSink(uint32_t left, uint32_t right) {
    run("pactl set-sink-volume null " + std::to_string(serverValue(left)) + " " +
        std::to_string(serverValue(right)));
}

// A change made elsewhere reaches the controller as a mixer event, a moment later.
bool readsEventually(TssVolumeController& vc, int volume, int balance) {
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        if (vc.Volume() == volume && vc.Balance() == balance)
            return true;
        QThread::msleep(10);
    }
    return false;
}

class Pulse : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(alsa::load()); }
    void TearDown() override { alsa::unload(); }
};

}  // namespace

class PulseWriteCases : public Pulse, public testing::WithParamInterface<WriteCase> {};

TEST_P(PulseWriteCases, ServerAgrees) {
    const WriteCase& c = GetParam();
    TssVolumeController vc;
    vc.loaded();
    vc.setVolume(c.volume);
    vc.setBalance(c.balance);
    const SinkVolume s = sinkVolume();
    EXPECT_EQ(s.left, serverValue(c.left));
    EXPECT_EQ(s.right, serverValue(c.right));
    EXPECT_EQ(vc.Volume(), c.readVolume);
    EXPECT_EQ(vc.Balance(), c.readBalance);
}

INSTANTIATE_TEST_SUITE_P(Server, PulseWriteCases, testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

class PulseReadCases : public Pulse, public testing::WithParamInterface<ReadCase> {};

TEST_P(PulseReadCases, ChangeMadeElsewhereIsRead) {
    const ReadCase& c = GetParam();
    TssVolumeController vc;
    vc.loaded();
    setSink(c.left, c.right);
    EXPECT_TRUE(readsEventually(vc, c.volume, c.balance));
}

INSTANTIATE_TEST_SUITE_P(Server, PulseReadCases, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pulse, CreationUnmutesAndMuteIsWrittenButNotRead) {
    run("pactl set-sink-mute null 1");
    ASSERT_TRUE(sinkMuted());
    TssVolumeController vc;
    EXPECT_FALSE(sinkMuted());
    vc.setMute(true);
    EXPECT_TRUE(sinkMuted());
    run("pactl set-sink-mute null 0");
    EXPECT_TRUE(vc.Mute());
    vc.setMute(false);
    vc.setMute(true);
    EXPECT_TRUE(sinkMuted());
}

TEST_F(Pulse, TheUsersLevelAndMuteAreGivenBackExactly) {
    run("pactl set-sink-volume null 16384 8192");
    run("pactl set-sink-mute null 1");
    {
        TssVolumeController vc;
        vc.loaded();
        ASSERT_FALSE(sinkMuted());
        vc.setVolume(80);
        EXPECT_EQ(vc.FoundVolume(), 25);
        vc.RestoreFound();
    }
    const SinkVolume s = sinkVolume();
    EXPECT_EQ(s.left, 16384);
    EXPECT_EQ(s.right, 8192);
    EXPECT_TRUE(sinkMuted());
    run("pactl set-sink-mute null 0");
}

TEST_F(Pulse, SameVolumeIsWrittenAgainAfterAChangeElsewhere) {
    TssVolumeController vc;
    vc.loaded();
    setSink(1000, 1000);
    ASSERT_TRUE(readsEventually(vc, 1, 0));
    vc.setVolume(60);
    const SinkVolume s = sinkVolume();
    EXPECT_EQ(s.left, serverValue(39321));
    EXPECT_EQ(s.right, serverValue(39321));
}
