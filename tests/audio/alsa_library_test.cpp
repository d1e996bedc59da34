#include <gtest/gtest.h>

#include "audio/AlsaLibrary.h"
#include "audio/PulseLibrary.h"

TEST(AlsaLibrary, ResolvesEveryNameAndOpensTheDefaultDevice) {
    ASSERT_TRUE(alsa::load());
    const alsa::Api& a = alsa::api();
#define VERDANEL_EXPECT_RESOLVED(name) EXPECT_NE(a.name, nullptr) << #name;
    VERDANEL_ALSA_FUNCTIONS(VERDANEL_EXPECT_RESOLVED)
#undef VERDANEL_EXPECT_RESOLVED
    snd_pcm_t* pcm = nullptr;
    ASSERT_EQ(a.snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0), 0);
    a.snd_pcm_close(pcm);
    alsa::unload();
}

TEST(AlsaLibrary, MissingLibraryLeavesEveryEntryNull) {
    EXPECT_FALSE(alsa::load("libasound-that-does-not-exist.so.9"));
    EXPECT_FALSE(alsa::loaded());
    EXPECT_EQ(alsa::api().snd_pcm_open, nullptr);
    EXPECT_EQ(alsa::api().snd_mixer_open, nullptr);
}

// A library that loads but lacks a function the program calls is not used.
TEST(AlsaLibrary, ALibraryThatLacksAFunctionIsNotUsed) {
    EXPECT_FALSE(alsa::load("libpulse.so.0"));
    EXPECT_FALSE(alsa::loaded());
    EXPECT_EQ(alsa::api().snd_pcm_get_params, nullptr);
    EXPECT_FALSE(pulse::load("libasound.so.2"));
    EXPECT_FALSE(pulse::loaded());
    EXPECT_EQ(pulse::api().pa_stream_write, nullptr);
}

TEST(PulseLibrary, ResolvesEveryName) {
    ASSERT_TRUE(pulse::load());
    const pulse::Api& p = pulse::api();
#define VERDANEL_EXPECT_RESOLVED(name) EXPECT_NE(p.name, nullptr) << #name;
    VERDANEL_PULSE_FUNCTIONS(VERDANEL_EXPECT_RESOLVED)
#undef VERDANEL_EXPECT_RESOLVED
}
