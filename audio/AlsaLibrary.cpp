#include "audio/AlsaLibrary.h"

#include "audio/LibraryTable.h"

namespace alsa {
namespace {

Api table;
void* handle = nullptr;

}  // namespace

const Api& api() {
    return table;
}

bool loaded() {
    return handle != nullptr;
}

bool load(const char* soname) {
    unload();
    handle = library::open(soname);
    if (!handle)
        return false;
    bool complete = true;
#define VERDANEL_ALSA_RESOLVE(name) complete &= library::resolve(handle, #name, table.name);
    VERDANEL_ALSA_FUNCTIONS(VERDANEL_ALSA_RESOLVE)
#undef VERDANEL_ALSA_RESOLVE
    // A library that lacks one of them is not used: every call site may then
    // rely on every entry.
    if (!complete)
        unload();
    return complete;
}

void unload() {
    table = Api{};
    library::close(handle);
    handle = nullptr;
}

}  // namespace alsa
