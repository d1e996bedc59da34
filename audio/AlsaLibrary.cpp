#include "AlsaLibrary.h"

#include <dlfcn.h>

namespace alsa {
namespace {

Api table;
void* handle = nullptr;

}  // namespace

const Api& api() { return table; }

bool loaded() { return handle != nullptr; }

bool load(const char* soname) {
    unload();
    handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
#define VERDANEL_ALSA_RESOLVE(name) \
    table.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));
    VERDANEL_ALSA_FUNCTIONS(VERDANEL_ALSA_RESOLVE)
#undef VERDANEL_ALSA_RESOLVE
    return true;
}

void unload() {
    table = Api{};
    if (handle) {
        dlclose(handle);
        handle = nullptr;
    }
}

}  // namespace alsa
