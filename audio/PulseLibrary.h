#pragma once

// The PulseAudio client library is not linked: it is loaded at run time, like
// ALSA, so that the program starts without it. It serves PulseAudio and
// PipeWire's pulse server alike. Every function the output uses is resolved
// when the library loads; one missing means the library is not used at all.

#include <pulse/pulseaudio.h>

#define VERDANEL_PULSE_FUNCTIONS(X)     \
    X(pa_strerror)                      \
    X(pa_mainloop_new)                  \
    X(pa_mainloop_free)                 \
    X(pa_mainloop_get_api)              \
    X(pa_mainloop_prepare)              \
    X(pa_mainloop_poll)                 \
    X(pa_mainloop_dispatch)             \
    X(pa_mainloop_wakeup)               \
    X(pa_context_new)                   \
    X(pa_context_unref)                 \
    X(pa_context_connect)               \
    X(pa_context_disconnect)            \
    X(pa_context_get_state)             \
    X(pa_context_set_state_callback)    \
    X(pa_stream_new)                    \
    X(pa_stream_unref)                  \
    X(pa_stream_connect_playback)       \
    X(pa_stream_disconnect)             \
    X(pa_stream_get_state)              \
    X(pa_stream_set_state_callback)     \
    X(pa_stream_set_write_callback)     \
    X(pa_stream_set_underflow_callback) \
    X(pa_stream_set_moved_callback)     \
    X(pa_stream_writable_size)          \
    X(pa_stream_write)                  \
    X(pa_stream_get_time)               \
    X(pa_stream_update_timing_info)     \
    X(pa_operation_unref)

namespace pulse {

// One pointer per function; all null while the library is not loaded.
struct Api {
#define VERDANEL_PULSE_POINTER(name) decltype(&::name) name = nullptr;
    VERDANEL_PULSE_FUNCTIONS(VERDANEL_PULSE_POINTER)
#undef VERDANEL_PULSE_POINTER
};

// Loaded once (loadOnce) before the output's first use and kept until the
// process ends; other threads only ask loaded().
const Api& api();

// Loads the default library the first time it is called, from whichever
// thread needs it first; true when it is loaded.
bool loadOnce();

// Loads the library (by default "libpulse.so.0") and resolves every name.
// False, with every entry null, when the library can't be loaded or lacks
// one of them. Loading again first unloads.
bool load(const char* soname = "libpulse.so.0");
void unload();
bool loaded();

}  // namespace pulse
