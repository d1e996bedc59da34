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
    return library::loadAll(soname, handle, table,
                            VERDANEL_LIBRARY_RESOLVER(VERDANEL_ALSA_FUNCTIONS));
}

void unload() {
    library::unloadAll(handle, table);
}

}  // namespace alsa
