#include "SndFileLibrary.h"

#include <dlfcn.h>

namespace sndfile {
namespace {

bool resolveAll(void* handle, Api& table) {
    bool complete = true;
#define VERDANEL_SNDFILE_RESOLVE(name)                                      \
    table.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    complete = complete && table.name != nullptr;
    VERDANEL_SNDFILE_FUNCTIONS(VERDANEL_SNDFILE_RESOLVE)
#undef VERDANEL_SNDFILE_RESOLVE
    return complete;
}

const Api* load() {
    // Never closed: decoders on any thread may hold its files until the end.
    void* handle = dlopen(Soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        return nullptr;
    }
    static Api table;
    return resolveAll(handle, table) ? &table : nullptr;
}

}  // namespace

const Api* api() {
    static const Api* const loaded = load();
    return loaded;
}

}  // namespace sndfile
