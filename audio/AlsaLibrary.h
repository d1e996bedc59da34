#pragma once

// The ALSA library is not linked: it is loaded at run time, so that the program
// still starts (without sound) on a machine that lacks it. Every function the
// output and the system volume use is resolved by name into one table, and a
// library that lacks any of them is not used.

#include <alsa/asoundlib.h>

#define VERDANEL_ALSA_FUNCTIONS(X)               \
    X(snd_strerror)                              \
    X(snd_pcm_open)                              \
    X(snd_pcm_close)                             \
    X(snd_pcm_set_params)                        \
    X(snd_pcm_get_params)                        \
    X(snd_pcm_hw_params_malloc)                  \
    X(snd_pcm_hw_params_free)                    \
    X(snd_pcm_hw_params_any)                     \
    X(snd_pcm_hw_params_set_access)              \
    X(snd_pcm_hw_params_set_format)              \
    X(snd_pcm_hw_params_set_channels)            \
    X(snd_pcm_hw_params_set_rate_resample)       \
    X(snd_pcm_hw_params_set_rate_near)           \
    X(snd_pcm_hw_params_set_period_size_near)    \
    X(snd_pcm_hw_params_set_buffer_size_near)    \
    X(snd_pcm_hw_params_get_period_size)         \
    X(snd_pcm_hw_params_get_buffer_size)         \
    X(snd_pcm_hw_params)                         \
    X(snd_pcm_sw_params_malloc)                  \
    X(snd_pcm_sw_params_free)                    \
    X(snd_pcm_sw_params_current)                 \
    X(snd_pcm_sw_params_set_start_threshold)     \
    X(snd_pcm_sw_params_set_avail_min)           \
    X(snd_pcm_sw_params)                         \
    X(snd_pcm_prepare)                           \
    X(snd_pcm_start)                             \
    X(snd_pcm_drop)                              \
    X(snd_pcm_drain)                             \
    X(snd_pcm_state)                             \
    X(snd_pcm_writei)                            \
    X(snd_pcm_avail_update)                      \
    X(snd_pcm_delay)                             \
    X(snd_pcm_wait)                              \
    X(snd_pcm_poll_descriptors_count)            \
    X(snd_pcm_poll_descriptors)                  \
    X(snd_pcm_poll_descriptors_revents)          \
    X(snd_pcm_recover)                           \
    X(snd_mixer_open)                            \
    X(snd_mixer_close)                           \
    X(snd_mixer_attach)                          \
    X(snd_mixer_detach)                          \
    X(snd_mixer_selem_register)                  \
    X(snd_mixer_load)                            \
    X(snd_mixer_handle_events)                   \
    X(snd_mixer_first_elem)                      \
    X(snd_mixer_elem_next)                       \
    X(snd_mixer_selem_get_name)                  \
    X(snd_mixer_selem_get_index)                 \
    X(snd_mixer_selem_id_malloc)                 \
    X(snd_mixer_selem_id_free)                   \
    X(snd_mixer_selem_id_set_name)               \
    X(snd_mixer_selem_id_set_index)              \
    X(snd_mixer_selem_get_id)                    \
    X(snd_mixer_find_selem)                      \
    X(snd_mixer_selem_has_playback_volume)       \
    X(snd_mixer_selem_has_playback_switch)       \
    X(snd_mixer_selem_is_playback_mono)          \
    X(snd_mixer_selem_has_playback_channel)      \
    X(snd_mixer_selem_get_playback_volume_range) \
    X(snd_mixer_selem_get_playback_volume)       \
    X(snd_mixer_selem_set_playback_volume)       \
    X(snd_mixer_selem_get_playback_switch)       \
    X(snd_mixer_selem_set_playback_switch)       \
    X(snd_mixer_selem_set_playback_switch_all)

namespace alsa {

// One pointer per function; all null while the library is not loaded.
struct Api {
#define VERDANEL_ALSA_POINTER(name) decltype(&::name) name = nullptr;
    VERDANEL_ALSA_FUNCTIONS(VERDANEL_ALSA_POINTER)
#undef VERDANEL_ALSA_POINTER
};

// The process-wide table. Filled by load() on the main thread before anything
// else runs and cleared by unload() after everything has gone, so other
// threads may read it without a lock.
const Api& api();

// Loads the library (by default "libasound.so.2") and resolves every name.
// Returns false, with every entry null, when the library cannot be loaded or
// lacks one of the names. Loading again first unloads.
bool load(const char* soname = "libasound.so.2");
void unload();
bool loaded();

}  // namespace alsa
