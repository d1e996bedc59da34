#pragma once

// libsndfile and its codec libraries (FLAC, Vorbis, Opus, MPEG) are not
// linked: they are loaded when the first music file is opened, so that the
// program's start-up does not load and relocate them.

#include <sndfile.h>

#define VERDANEL_SNDFILE_FUNCTIONS(X) \
    X(sf_open_fd)                     \
    X(sf_close)                       \
    X(sf_strerror)                    \
    X(sf_command)                     \
    X(sf_readf_float)

namespace sndfile {

struct Api {
#define VERDANEL_SNDFILE_POINTER(name) decltype(&::name) name = nullptr;
    VERDANEL_SNDFILE_FUNCTIONS(VERDANEL_SNDFILE_POINTER)
#undef VERDANEL_SNDFILE_POINTER
};

// The library's functions, loaded on the first call from any thread and kept
// for the rest of the process; null when the library or one of the functions
// is missing.
const Api* api();

// The file the library is loaded from.
inline constexpr const char* Soname = "libsndfile.so.1";

}  // namespace sndfile
