#include "audio/PulseLibrary.h"

#include "audio/LibraryTable.h"

#include <atomic>
#include <mutex>

namespace pulse {
namespace {

Api table;
void* handle = nullptr;
std::atomic<bool> ready{false};

}  // namespace

const Api& api() {
    return table;
}

bool loaded() {
    return ready.load(std::memory_order_acquire);
}

bool loadOnce() {
    static std::once_flag once;
    std::call_once(once, [] { load(); });
    return loaded();
}

bool load(const char* soname) {
    ready.store(false, std::memory_order_release);
    const bool complete = library::loadAll(soname, handle, table,
                                           VERDANEL_LIBRARY_RESOLVER(VERDANEL_PULSE_FUNCTIONS));
    ready.store(complete, std::memory_order_release);
    return complete;
}

void unload() {
    ready.store(false, std::memory_order_release);
    library::unloadAll(handle, table);
}

}  // namespace pulse
