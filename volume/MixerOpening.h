#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "volume/MixerDevice.h"

namespace volume {

using MixerOpener = std::function<std::unique_ptr<MixerDevice>()>;

// A mixer opened on a thread of its own: the system mixer's attach can wait
// for a sound server that does not answer, for half a minute. The thread is
// left to end by itself; what it opens waits here until taken.
class MixerOpening {
public:
    static std::shared_ptr<MixerOpening> start(MixerOpener open);

    // Whether the opening has ended within `limit`.
    bool waitFor(std::chrono::milliseconds limit);
    bool done();
    // The mixer opened, null if it could not be; once the opening has ended.
    std::unique_ptr<MixerDevice> take();

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::unique_ptr<MixerDevice> mixer_;
};

}  // namespace volume
