#include "Render.h"

#include <fluidsynth.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Settings =
    std::unique_ptr<fluid_settings_t, Deleter<fluid_settings_t, delete_fluid_settings>>;
using Synth = std::unique_ptr<fluid_synth_t, Deleter<fluid_synth_t, delete_fluid_synth>>;
using Player = std::unique_ptr<fluid_player_t, Deleter<fluid_player_t, delete_fluid_player>>;

void renderBlock(fluid_synth_t* synth, Audio& out, int frames) {
    std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    fluid_synth_write_float(synth, frames, left.data(), 0, 1, right.data(), 0, 1);
    for (int i = 0; i < frames; ++i) {
        out.push_back(left[static_cast<size_t>(i)]);
        out.push_back(right[static_cast<size_t>(i)]);
    }
}

void writeSound(const std::string& path, const Audio& audio, int format, double mp3Quality) {
    const std::string temp = path + ".part";
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 2;
    info.format = format;
    SNDFILE* sf = sf_open(temp.c_str(), SFM_WRITE, &info);
    if (!sf)
        throw std::runtime_error(temp + ": " + sf_strerror(nullptr));
    if (mp3Quality >= 0) {
        int mode = SF_BITRATE_MODE_CONSTANT;
        sf_command(sf, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
        sf_command(sf, SFC_SET_COMPRESSION_LEVEL, &mp3Quality, sizeof mp3Quality);
    }
    const auto frames = static_cast<sf_count_t>(audio.size() / 2);
    const bool complete = sf_writef_float(sf, audio.data(), frames) == frames;
    if (sf_close(sf) != 0 || !complete) {
        std::remove(temp.c_str());
        throw std::runtime_error(path + ": could not write the sound");
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        throw std::runtime_error(path + ": could not be replaced");
}

}  // namespace

Audio renderMidi(const std::vector<uint8_t>& midi, const std::string& soundFont, double gain) {
    Settings settings(new_fluid_settings());
    fluid_settings_setnum(settings.get(), "synth.sample-rate", kSampleRate);
    fluid_settings_setnum(settings.get(), "synth.gain", gain);
    // Advance the player by rendered samples, not by the clock.
    fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
    fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
    Synth synth(new_fluid_synth(settings.get()));
    if (!synth || fluid_synth_sfload(synth.get(), soundFont.c_str(), 1) == FLUID_FAILED)
        throw std::runtime_error(soundFont + ": not a usable SoundFont");
    Player player(new_fluid_player(synth.get()));
    if (fluid_player_add_mem(player.get(), midi.data(), midi.size()) != FLUID_OK ||
        fluid_player_play(player.get()) != FLUID_OK)
        throw std::runtime_error("the MIDI data does not play");

    constexpr int kBlock = 512;
    Audio out;
    while (fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING)
        renderBlock(synth.get(), out, kBlock);
    // Let the last notes and the reverb die away, at most six seconds.
    int quiet = 0;
    for (int block = 0; block < 6 * kSampleRate / kBlock && quiet < kSampleRate / 2; ++block) {
        const size_t from = out.size();
        renderBlock(synth.get(), out, kBlock);
        const float peak =
            std::abs(*std::max_element(out.begin() + static_cast<long>(from), out.end(),
                                       [](float a, float b) { return std::abs(a) < std::abs(b); }));
        quiet = peak < 1e-4f ? quiet + kBlock : 0;
    }
    return out;
}

void fadeTail(Audio& audio) {
    const size_t frames = audio.size() / 2;
    const size_t fade = std::min<size_t>(frames, kSampleRate);
    for (size_t i = frames - fade; i < frames; ++i) {
        const float g = static_cast<float>(frames - i) / static_cast<float>(fade);
        audio[2 * i] *= g;
        audio[2 * i + 1] *= g;
    }
}

void writeMp3(const std::string& path, const Audio& audio) {
    // 0.55 of the encoder's range: 160 kbit/s constant, as measured.
    writeSound(path, audio, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 0.55);
}

void writeWav(const std::string& path, const Audio& audio) {
    writeSound(path, audio, SF_FORMAT_WAV | SF_FORMAT_PCM_16, -1);
}
