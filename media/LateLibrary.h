#pragma once

// A library loaded when it is first needed rather than linked, and kept for
// the rest of the process: decoders on any thread may hold its objects until
// the end.

#include <dlfcn.h>

namespace media {

// Opens SONAME and fills a function table of type Api with RESOLVE(handle,
// table), which says whether every function was found; null when the library
// or one of its functions is missing.
template <typename Api, typename Resolve>
const Api* loadLateLibrary(const char* soname, Resolve resolve) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        return nullptr;
    }
    static Api table;
    return resolve(handle, table) ? &table : nullptr;
}

}  // namespace media

// Inside a RESOLVE function with `handle`, `table` and `complete` in scope:
// the table's member NAME from the library's function NAME.
#define VERDANEL_LATE_RESOLVE(name)                                         \
    table.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    complete = complete && table.name != nullptr;
