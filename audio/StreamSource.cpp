#include "StreamSource.h"

#include <algorithm>

StreamSource::StreamSource(size_t capacityFrames)
    : ring_(std::max<size_t>(capacityFrames, 1) * 2),
      capacity_(std::max<size_t>(capacityFrames, 1)) {}

size_t StreamSource::writable() const {
    return capacity_ - static_cast<size_t>(written_.load(std::memory_order_relaxed) -
                                           read_.load(std::memory_order_acquire));
}

size_t StreamSource::write(const float* frames, size_t count) {
    const uint64_t w = written_.load(std::memory_order_relaxed);
    const size_t n = std::min(count, writable());
    for (size_t done = 0; done < n;) {
        const size_t at = static_cast<size_t>((w + done) % capacity_);
        const size_t run = std::min(n - done, capacity_ - at);
        std::copy_n(frames + 2 * done, 2 * run, ring_.begin() + static_cast<ptrdiff_t>(2 * at));
        done += run;
    }
    written_.store(w + n, std::memory_order_release);
    return n;
}

void StreamSource::finish() {
    finished_.store(true, std::memory_order_release);
}

bool StreamSource::drained() const {
    if (!finished_.load(std::memory_order_acquire))
        return false;
    return read_.load(std::memory_order_acquire) == written_.load(std::memory_order_acquire);
}

uint64_t StreamSource::framesPlayed() const {
    return read_.load(std::memory_order_acquire);
}

void StreamSource::setGain(float gain) {
    gain_.store(gain, std::memory_order_relaxed);
}

size_t StreamSource::mixInto(float* out, size_t count) {
    const uint64_t r = read_.load(std::memory_order_relaxed);
    const size_t available = static_cast<size_t>(written_.load(std::memory_order_acquire) - r);
    const size_t n = std::min(count, available);
    const float gain = gain_.load(std::memory_order_relaxed);
    for (size_t done = 0; done < n;) {
        const size_t at = static_cast<size_t>((r + done) % capacity_);
        const size_t run = std::min(n - done, capacity_ - at);
        const float* src = ring_.data() + 2 * at;
        float* dst = out + 2 * done;
        for (size_t i = 0; i < 2 * run; ++i)
            dst[i] += src[i] * gain;
        done += run;
    }
    read_.store(r + n, std::memory_order_release);
    return n;
}
