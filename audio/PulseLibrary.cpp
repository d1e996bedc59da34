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
    unload();
    handle = library::open(soname);
    if (!handle)
        return false;
    bool complete = true;
#define VERDANEL_PULSE_RESOLVE(name) complete &= library::resolve(handle, #name, table.name);
    VERDANEL_PULSE_FUNCTIONS(VERDANEL_PULSE_RESOLVE)
#undef VERDANEL_PULSE_RESOLVE
    if (!complete) {
        unload();
        return false;
    }
    ready.store(true, std::memory_order_release);
    return true;
}

void unload() {
    ready.store(false, std::memory_order_release);
    table = Api{};
    library::close(handle);
    handle = nullptr;
}

}  // namespace pulse
