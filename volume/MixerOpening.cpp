#include "volume/MixerOpening.h"

#include <thread>

namespace volume {

std::shared_ptr<MixerOpening> MixerOpening::start(MixerOpener open) {
    auto opening = std::make_shared<MixerOpening>();
    std::thread([opening, open = std::move(open)] {
        std::unique_ptr<MixerDevice> mixer = open();
        {
            std::lock_guard guard(opening->mutex_);
            opening->mixer_ = std::move(mixer);
            opening->done_ = true;
        }
        opening->ended_.notify_all();
    }).detach();
    return opening;
}

bool MixerOpening::waitFor(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return ended_.wait_for(lock, limit, [this] { return done_; });
}

bool MixerOpening::done() {
    std::lock_guard guard(mutex_);
    return done_;
}

std::unique_ptr<MixerDevice> MixerOpening::take() {
    std::lock_guard guard(mutex_);
    return std::move(mixer_);
}

}  // namespace volume
