#include "Mixer.h"

#include <algorithm>

namespace mixer {

Mixer::Mixer() {
    voices_.reserve(64);
    streams_.reserve(8);
}

void Mixer::add(std::shared_ptr<Voice> voice) {
    std::lock_guard guard(mutex_);
    voices_.push_back(std::move(voice));
}

void Mixer::remove(const std::shared_ptr<Voice>& voice) {
    std::shared_ptr<Voice> removed;  // freed after the lock is released
    std::lock_guard guard(mutex_);
    const auto it = std::find(voices_.begin(), voices_.end(), voice);
    if (it == voices_.end())
        return;
    removed = std::move(*it);
    *it = std::move(voices_.back());
    voices_.pop_back();
}

void Mixer::attach(std::shared_ptr<StreamSource> stream) {
    std::lock_guard guard(mutex_);
    if (std::find(streams_.begin(), streams_.end(), stream) == streams_.end())
        streams_.push_back(std::move(stream));
}

void Mixer::detach(const std::shared_ptr<StreamSource>& stream) {
    std::shared_ptr<StreamSource> removed;
    std::lock_guard guard(mutex_);
    const auto it = std::find(streams_.begin(), streams_.end(), stream);
    if (it == streams_.end())
        return;
    removed = std::move(*it);
    streams_.erase(it);
}

bool Mixer::activeLocked() const {
    return std::any_of(voices_.begin(), voices_.end(), [](const auto& v) { return v->playing; }) ||
           std::any_of(streams_.begin(), streams_.end(), [](const auto& s) { return s->active(); });
}

bool Mixer::active() const {
    std::lock_guard guard(mutex_);
    return activeLocked();
}

bool Mixer::streaming() const {
    std::lock_guard guard(mutex_);
    return std::any_of(streams_.begin(), streams_.end(), [](const auto& s) { return s->active(); });
}

bool Mixer::render(float* out, size_t frames) {
    std::fill_n(out, 2 * frames, 0.0f);
    std::lock_guard guard(mutex_);
    const bool wasActive = activeLocked();
    for (const auto& voice : voices_)
        mixVoice(*voice, out, frames);
    for (const auto& stream : streams_)
        stream->mixInto(out, frames);
    applyMasterGainLocked(out, frames);
    return wasActive;
}

void Mixer::setMasterGain(float gain, uint32_t rampFrames) {
    std::lock_guard guard(mutex_);
    masterTarget_ = gain;
    masterRampLeft_ = rampFrames;
    if (rampFrames == 0)
        masterGain_ = gain;
    else
        masterStep_ = (gain - masterGain_) / float(rampFrames);
}

void Mixer::applyMasterGainLocked(float* out, size_t frames) {
    if (masterRampLeft_ == 0 && masterGain_ == 1.0f)
        return;
    for (size_t i = 0; i < frames; ++i) {
        if (masterRampLeft_ > 0)
            masterGain_ = --masterRampLeft_ == 0 ? masterTarget_ : masterGain_ + masterStep_;
        out[2 * i] *= masterGain_;
        out[2 * i + 1] *= masterGain_;
    }
}

}  // namespace mixer
