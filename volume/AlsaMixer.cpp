#include "volume/AlsaMixer.h"

#include <algorithm>

#include "audio/AlsaLibrary.h"
#include "volume/ChannelScale.h"

namespace volume {
namespace {

struct MixerClose {
    void operator()(snd_mixer_t* m) const {
        if (alsa::api().snd_mixer_close)
            alsa::api().snd_mixer_close(m);
    }
};
struct SelemIdFree {
    void operator()(snd_mixer_selem_id_t* id) const {
        if (alsa::api().snd_mixer_selem_id_free)
            alsa::api().snd_mixer_selem_id_free(id);
    }
};
using MixerHandle = std::unique_ptr<snd_mixer_t, MixerClose>;
using SelemId = std::unique_ptr<snd_mixer_selem_id_t, SelemIdFree>;

#define VERDANEL_MIXER_FUNCTIONS(X)                                                             \
    X(snd_mixer_open)                                                                           \
    X(snd_mixer_close)                                                                          \
    X(snd_mixer_attach)                                                                         \
    X(snd_mixer_selem_register)                                                                 \
    X(snd_mixer_load)                                                                           \
    X(snd_mixer_handle_events) X(snd_mixer_first_elem) X(snd_mixer_elem_next)                   \
        X(snd_mixer_selem_id_malloc) X(snd_mixer_selem_id_free) X(snd_mixer_selem_id_set_name)  \
            X(snd_mixer_selem_id_set_index) X(snd_mixer_selem_get_id) X(snd_mixer_find_selem)   \
                X(snd_mixer_selem_has_playback_volume) X(snd_mixer_selem_has_playback_switch)   \
                    X(snd_mixer_selem_is_playback_mono) X(snd_mixer_selem_has_playback_channel) \
                        X(snd_mixer_selem_get_playback_volume_range)                            \
                            X(snd_mixer_selem_get_playback_volume)                              \
                                X(snd_mixer_selem_set_playback_volume)                          \
                                    X(snd_mixer_selem_get_playback_switch)                      \
                                        X(snd_mixer_selem_set_playback_switch_all)

bool hasMixerFunctions(const alsa::Api& a) {
    bool all = true;
#define VERDANEL_ALSA_PRESENT(name) all = all && a.name != nullptr;
    VERDANEL_MIXER_FUNCTIONS(VERDANEL_ALSA_PRESENT)
#undef VERDANEL_ALSA_PRESENT
    return all;
}

snd_mixer_elem_t* findPlaybackElement(const alsa::Api& a, snd_mixer_t* mixer) {
    SelemId master;
    {
        snd_mixer_selem_id_t* id = nullptr;
        if (a.snd_mixer_selem_id_malloc(&id) < 0)
            return nullptr;
        master.reset(id);
    }
    a.snd_mixer_selem_id_set_name(master.get(), "Master");
    a.snd_mixer_selem_id_set_index(master.get(), 0);
    if (snd_mixer_elem_t* e = a.snd_mixer_find_selem(mixer, master.get());
        e && a.snd_mixer_selem_has_playback_volume(e))
        return e;
    for (snd_mixer_elem_t* e = a.snd_mixer_first_elem(mixer); e; e = a.snd_mixer_elem_next(e))
        if (a.snd_mixer_selem_has_playback_volume(e))
            return e;
    return nullptr;
}

class AlsaMixer final : public MixerDevice {
public:
    AlsaMixer(MixerHandle mixer, SelemId id) : mixer_(std::move(mixer)), id_(std::move(id)) {}

    std::optional<ChannelLevels> readLevels() override {
        snd_mixer_elem_t* e = element();
        if (!e)
            return std::nullopt;
        const auto& a = alsa::api();
        long min = 0, max = 0;
        if (a.snd_mixer_selem_get_playback_volume_range(e, &min, &max) < 0)
            return std::nullopt;
        const bool mono = a.snd_mixer_selem_is_playback_mono(e);
        const auto left = mono ? SND_MIXER_SCHN_MONO : SND_MIXER_SCHN_FRONT_LEFT;
        const auto right =
            mono || !a.snd_mixer_selem_has_playback_channel(e, SND_MIXER_SCHN_FRONT_RIGHT)
                ? left
                : SND_MIXER_SCHN_FRONT_RIGHT;
        long l = 0, r = 0;
        if (a.snd_mixer_selem_get_playback_volume(e, left, &l) < 0 ||
            a.snd_mixer_selem_get_playback_volume(e, right, &r) < 0)
            return std::nullopt;
        return ChannelLevels{channelFromElement(l, min, max), channelFromElement(r, min, max)};
    }

    void writeLevels(ChannelLevels levels) override {
        snd_mixer_elem_t* e = element();
        if (!e)
            return;
        const auto& a = alsa::api();
        long min = 0, max = 0;
        if (a.snd_mixer_selem_get_playback_volume_range(e, &min, &max) < 0)
            return;
        const uint32_t louder = std::max(levels.left, levels.right);
        if (a.snd_mixer_selem_is_playback_mono(e)) {
            a.snd_mixer_selem_set_playback_volume(e, SND_MIXER_SCHN_MONO,
                                                  elementFromChannel(louder, min, max));
            return;
        }
        // Channels beyond the front pair follow the louder side.
        for (int ch = 0; ch <= SND_MIXER_SCHN_LAST; ++ch) {
            const auto channel = static_cast<snd_mixer_selem_channel_id_t>(ch);
            if (!a.snd_mixer_selem_has_playback_channel(e, channel))
                continue;
            const uint32_t value = channel == SND_MIXER_SCHN_FRONT_LEFT    ? levels.left
                                   : channel == SND_MIXER_SCHN_FRONT_RIGHT ? levels.right
                                                                           : louder;
            a.snd_mixer_selem_set_playback_volume(e, channel, elementFromChannel(value, min, max));
        }
    }

    // The switch is on while the output sounds; the first channel's stands for all.
    std::optional<bool> readMute() override {
        snd_mixer_elem_t* e = element();
        if (!e || !alsa::api().snd_mixer_selem_has_playback_switch(e))
            return std::nullopt;
        int on = 1;
        if (alsa::api().snd_mixer_selem_get_playback_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &on) < 0)
            return std::nullopt;
        return on == 0;
    }

    void writeMute(bool muted) override {
        snd_mixer_elem_t* e = element();
        if (e && alsa::api().snd_mixer_selem_has_playback_switch(e))
            alsa::api().snd_mixer_selem_set_playback_switch_all(e, muted ? 0 : 1);
    }

    bool lost() const override { return lost_; }

private:
    // Takes in what changed elsewhere first: the library keeps the element's
    // values in a cache, skips a write that matches it, and may even drop the
    // element, so it is looked up again by its id each time.
    // A control whose events fail has lost its device (the sound server
    // behind it has ended).
    snd_mixer_elem_t* element() {
        const auto& a = alsa::api();
        if (!alsa::loaded() || lost_)
            return nullptr;
        if (a.snd_mixer_handle_events(mixer_.get()) < 0) {
            lost_ = true;
            return nullptr;
        }
        return a.snd_mixer_find_selem(mixer_.get(), id_.get());
    }

    MixerHandle mixer_;
    SelemId id_;
    bool lost_ = false;
};

}  // namespace

std::unique_ptr<MixerDevice> openAlsaMixer(const char* device) {
    const alsa::Api& a = alsa::api();
    if (!alsa::loaded() || !hasMixerFunctions(a))
        return nullptr;
    MixerHandle mixer;
    {
        snd_mixer_t* m = nullptr;
        if (a.snd_mixer_open(&m, 0) < 0)
            return nullptr;
        mixer.reset(m);
    }
    if (a.snd_mixer_attach(mixer.get(), device) < 0 ||
        a.snd_mixer_selem_register(mixer.get(), nullptr, nullptr) < 0 ||
        a.snd_mixer_load(mixer.get()) < 0)
        return nullptr;
    snd_mixer_elem_t* e = findPlaybackElement(a, mixer.get());
    if (!e)
        return nullptr;
    SelemId id;
    {
        snd_mixer_selem_id_t* raw = nullptr;
        if (a.snd_mixer_selem_id_malloc(&raw) < 0)
            return nullptr;
        id.reset(raw);
    }
    a.snd_mixer_selem_get_id(e, id.get());
    return std::make_unique<AlsaMixer>(std::move(mixer), std::move(id));
}

}  // namespace volume
