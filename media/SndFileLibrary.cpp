#include "media/SndFileLibrary.h"

#include "media/LateLibrary.h"

namespace sndfile {

const Api* api() {
    static const Api* const loaded =
        media::loadLateLibrary<Api>(Soname, [](void* handle, Api& table) {
            bool complete = true;
            VERDANEL_SNDFILE_FUNCTIONS(VERDANEL_LATE_RESOLVE)
            return complete;
        });
    return loaded;
}

}  // namespace sndfile
