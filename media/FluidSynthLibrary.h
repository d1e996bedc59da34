#pragma once

// FluidSynth and the many libraries it pulls in (SDL, JACK, GLib, OpenMP...)
// are not linked: they are loaded when the first MIDI piece is opened, so that
// the program's start-up does not load and relocate them.

#include <fluidsynth.h>

#define VERDANEL_FLUIDSYNTH_FUNCTIONS(X) \
    X(fluid_set_log_function)            \
    X(new_fluid_settings)                \
    X(delete_fluid_settings)             \
    X(fluid_settings_setnum)             \
    X(fluid_settings_setstr)             \
    X(fluid_settings_setint)             \
    X(new_fluid_synth)                   \
    X(delete_fluid_synth)                \
    X(fluid_synth_sfload)                \
    X(fluid_synth_write_float)           \
    X(new_fluid_player)                  \
    X(delete_fluid_player)               \
    X(fluid_player_add_mem)              \
    X(fluid_player_play)                 \
    X(fluid_player_get_status)

namespace fluidsynth {

struct Api {
#define VERDANEL_FLUIDSYNTH_POINTER(name) decltype(&::name) name = nullptr;
    VERDANEL_FLUIDSYNTH_FUNCTIONS(VERDANEL_FLUIDSYNTH_POINTER)
#undef VERDANEL_FLUIDSYNTH_POINTER
};

// The library's functions, loaded on the first call from any thread and kept
// for the rest of the process; null when the library or one of the functions
// is missing.
const Api* api();

// The file the library is loaded from.
inline constexpr const char* Soname = "libfluidsynth.so.3";

}  // namespace fluidsynth
