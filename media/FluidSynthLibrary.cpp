#include "media/FluidSynthLibrary.h"

#include "media/LateLibrary.h"

namespace fluidsynth {

const Api* api() {
    static const Api* const loaded =
        media::loadLateLibrary<Api>(Soname, [](void* handle, Api& table) {
            bool complete = true;
            VERDANEL_FLUIDSYNTH_FUNCTIONS(VERDANEL_LATE_RESOLVE)
            return complete;
        });
    return loaded;
}

}  // namespace fluidsynth
