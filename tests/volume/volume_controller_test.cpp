#include <gtest/gtest.h>

#include "VolumeCases.h"
#include "WaitFor.h"
#include "audio/AlsaLibrary.h"
#include "volume/AlsaMixer.h"
#include "volume/ChannelScale.h"
#include "volume/SSVolumeController.h"

#include <QCoreApplication>

#include <atomic>
#include <deque>
#include <future>

using volume::ChannelLevels;

namespace {

// The output as a memory model; the test keeps a view of it.
struct MemoryOutput {
    ChannelLevels levels{65535, 65535};
    bool mono = false;
    bool muted = true;
    bool readable = true;
    bool hasSwitch = true;
    bool lost = false;
    int levelWrites = 0;
};

class MemoryMixer final : public volume::MixerDevice {
public:
    explicit MemoryMixer(MemoryOutput& out) : out_(out) {}
    std::optional<ChannelLevels> readLevels() override {
        if (!out_.readable)
            return std::nullopt;
        return out_.levels;
    }
    void writeLevels(ChannelLevels levels) override {
        ++out_.levelWrites;
        if (out_.mono) {
            const uint32_t louder = std::max(levels.left, levels.right);
            levels = {louder, louder};
        }
        out_.levels = levels;
    }
    std::optional<bool> readMute() override {
        if (!out_.readable || !out_.hasSwitch)
            return std::nullopt;
        return out_.muted;
    }
    void writeMute(bool muted) override { out_.muted = muted; }
    bool lost() const override { return out_.lost; }

private:
    MemoryOutput& out_;
};

}  // namespace

class WriteCases : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteCases, ChannelsAndReadBack) {
    const WriteCase& c = GetParam();
    MemoryOutput out;
    TssVolumeController vc(std::make_unique<MemoryMixer>(out));
    vc.loaded();
    vc.setVolume(c.volume);
    vc.setBalance(c.balance);
    EXPECT_EQ(out.levels, (ChannelLevels{c.left, c.right}));
    EXPECT_EQ(vc.Volume(), c.readVolume);
    EXPECT_EQ(vc.Balance(), c.readBalance);
}

INSTANTIATE_TEST_SUITE_P(Memory, WriteCases, testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ReadCases : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadCases, LevelsSetElsewhere) {
    const ReadCase& c = GetParam();
    MemoryOutput out;
    TssVolumeController vc(std::make_unique<MemoryMixer>(out));
    out.levels = {c.left, c.right};
    EXPECT_EQ(vc.Volume(), c.volume);
    EXPECT_EQ(vc.Balance(), c.balance);
}

INSTANTIATE_TEST_SUITE_P(Memory, ReadCases, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VolumeController, CreationUnmutesAndLoadingSetsSixtyCentred) {
    MemoryOutput out;
    out.levels = {65535, 0};
    TssVolumeController vc(std::make_unique<MemoryMixer>(out));
    EXPECT_FALSE(out.muted);
    EXPECT_EQ(out.levelWrites, 0);
    vc.loaded();
    EXPECT_EQ(out.levels, (ChannelLevels{39321, 39321}));
    EXPECT_EQ(vc.Volume(), 60);
}

TEST(VolumeController, WhatWasFoundBeforeTheFirstWriteIsGivenBack) {
    MemoryOutput out;
    out.levels = {16384, 8192};
    out.muted = true;
    TssVolumeController vc(std::make_unique<MemoryMixer>(out));
    vc.loaded();
    vc.setVolume(80);
    ASSERT_FALSE(out.muted);
    EXPECT_EQ(vc.FoundVolume(), 25);
    vc.RestoreFound();
    EXPECT_EQ(out.levels, (ChannelLevels{16384, 8192}));
    EXPECT_TRUE(out.muted);
    EXPECT_TRUE(vc.Mute());
    EXPECT_EQ(vc.Volume(), 25);
}

TEST(VolumeController, UnreadableOutputFoundAsTheControllerSetIt) {
    MemoryOutput out;
    out.readable = false;
    TssVolumeController vc(std::make_unique<MemoryMixer>(out));
    vc.loaded();
    EXPECT_EQ(vc.FoundVolume(), 60);
    vc.setVolume(80);
    const int writes = out.levelWrites;
    vc.RestoreFound();
    EXPECT_EQ(out.levelWrites, writes);
    EXPECT_FALSE(out.muted);
}

TEST(VolumeController, OutputWithoutMuteSwitchGetsItsLevelsBack) {
    MemoryOutput out;
    out.hasSwitch = false;
    out.levels = {30000, 30000};
    TssVolumeController vc(std::make_unique<MemoryMixer>(out));
    vc.loaded();
    vc.RestoreFound();
    EXPECT_EQ(out.levels, (ChannelLevels{30000, 30000}));
    EXPECT_FALSE(vc.Mute());
}

TEST(VolumeController, MuteReturnsTheLastWriteWithoutAskingTheDevice) {
    MemoryOutput out;
    TssVolumeController vc(std::make_unique<MemoryMixer>(out));
    vc.setMute(true);
    EXPECT_TRUE(out.muted);
    out.muted = false;
    EXPECT_TRUE(vc.Mute());
}

TEST(VolumeController, SameValueIsWrittenAgain) {
    MemoryOutput out;
    TssVolumeController vc(std::make_unique<MemoryMixer>(out));
    vc.setVolume(60);
    out.levels = {1000, 1000};
    vc.setVolume(60);
    EXPECT_EQ(out.levels, (ChannelLevels{39321, 39321}));
}

TEST(VolumeController, SilenceResetsTheBalanceSoTheNextVolumeIsCentred) {
    MemoryOutput out;
    TssVolumeController vc(std::make_unique<MemoryMixer>(out));
    vc.loaded();
    vc.setBalance(-50);
    vc.setVolume(0);
    EXPECT_EQ(vc.Balance(), 0);
    vc.setVolume(60);
    EXPECT_EQ(out.levels, (ChannelLevels{39321, 39321}));
}

TEST(VolumeController, WriteKeepsTheOtherCachedValueOverChangesElsewhere) {
    MemoryOutput out;
    TssVolumeController vc(std::make_unique<MemoryMixer>(out));
    vc.loaded();
    vc.setBalance(-50);
    out.levels = {20000, 20000};
    vc.setVolume(80);
    EXPECT_EQ(out.levels, (ChannelLevels{52428, 26214}));
}

TEST(VolumeController, MonoOutputTakesTheLouderChannelAndReadsCentred) {
    MemoryOutput out;
    out.mono = true;
    TssVolumeController vc(std::make_unique<MemoryMixer>(out));
    vc.loaded();
    vc.setBalance(-50);
    EXPECT_EQ(out.levels, (ChannelLevels{39321, 39321}));
    EXPECT_EQ(vc.Volume(), 60);
    EXPECT_EQ(vc.Balance(), 0);
}

TEST(VolumeController, UnreadableOutputKeepsTheCachedValues) {
    MemoryOutput out;
    out.readable = false;
    TssVolumeController vc(std::make_unique<MemoryMixer>(out));
    vc.setVolume(30);
    vc.setBalance(-40);
    EXPECT_EQ(vc.Volume(), 30);
    EXPECT_EQ(vc.Balance(), -40);
}

TEST(VolumeController, WithoutTheLibraryEverythingIsCachedAndSilent) {
    alsa::unload();
    ASSERT_EQ(volume::openAlsaMixer(), nullptr);
    TssVolumeController vc;
    vc.loaded();
    vc.setVolume(30);
    vc.setMute(true);
    EXPECT_EQ(vc.Volume(), 30);
    EXPECT_EQ(vc.Balance(), 0);
    EXPECT_TRUE(vc.Mute());
}

struct ScaleCase {
    long min, max;
};

TEST(ChannelScale, EveryChannelValueSurvivesAFineEnoughRange) {
    for (const ScaleCase r : {ScaleCase{0, 65536}, ScaleCase{0, 65535}, ScaleCase{-100, 99999}})
        for (uint32_t c = 0; c <= volume::ChannelFull; ++c)
            ASSERT_EQ(volume::channelFromElement(volume::elementFromChannel(c, r.min, r.max), r.min,
                                                 r.max),
                      c)
                << r.min << ".." << r.max;
}

TEST(ChannelScale, CoarseRangeRoundsToNearestStepAndClamps) {
    EXPECT_EQ(volume::elementFromChannel(39321, 0, 87), 52);
    EXPECT_EQ(volume::elementFromChannel(65535, 0, 87), 87);
    EXPECT_EQ(volume::channelFromElement(52, 0, 87), 39170u);
    EXPECT_EQ(volume::channelFromElement(200, 0, 87), 65535u);
    EXPECT_EQ(volume::channelFromElement(-5, 0, 87), 0u);
    EXPECT_EQ(volume::elementFromChannel(100, 5, 5), 5);
}

namespace {

// The program's event loop, which takes a mixer once it is open.
class MixerOpenings : public testing::Test {
protected:
    int argc = 1;
    char name[23] = "volume_controller_test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

}  // namespace

// The system mixer is opened again when it is lost (its sound server ended)
// or the output's device changes (another default sink): the writes go to
// the new one, and what was found at the start is what is given back.
TEST_F(MixerOpenings, AMixerLostOrChangedIsOpenedAgainAndGetsTheWrites) {
    const struct {
        const char* name;
        bool lose;
        bool change;
    } cases[] = {{"lost", true, false}, {"device changed", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::deque<MemoryOutput> outputs(2);
        outputs[0].levels = {16384, 16384};
        std::atomic<size_t> opened{0};
        std::atomic<uint64_t> changes{0};
        TssVolumeController vc([&] { return std::make_unique<MemoryMixer>(outputs[opened++]); },
                               [&] { return changes.load(); }, std::chrono::seconds(10));
        vc.setVolume(50);
        ASSERT_EQ(outputs[0].levels, (ChannelLevels{32767, 32767}));
        outputs[0].lost = c.lose;
        changes += c.change ? 1 : 0;
        vc.setVolume(30);
        EXPECT_TRUE(waitFor([&] { return outputs[1].levels == ChannelLevels{19660, 19660}; }));
        EXPECT_EQ(opened, 2u);
        vc.RestoreFound();
        EXPECT_EQ(outputs[1].levels, (ChannelLevels{16384, 16384}));
    }
}

// A mixer that takes long to open (a sound server that does not answer)
// holds nothing up: what is written meanwhile reaches it once it is open,
// after what it held was read as found.
TEST_F(MixerOpenings, AMixerStillOpeningIsGivenTheWritesOnceOpen) {
    MemoryOutput out;
    out.levels = {8192, 8192};
    std::promise<void> answer;
    std::shared_future<void> answered = answer.get_future().share();
    TssVolumeController vc(
        [&out, answered] {
            answered.wait();
            return std::make_unique<MemoryMixer>(out);
        },
        {}, std::chrono::milliseconds(0));
    vc.loaded();
    vc.setVolume(40);
    EXPECT_EQ(vc.FoundVolume(), 40);
    answer.set_value();
    EXPECT_TRUE(waitFor([&] { return out.levels == ChannelLevels{26214, 26214}; }));
    EXPECT_FALSE(out.muted);
    EXPECT_EQ(vc.FoundVolume(), 12);
}
