#include "audio/StreamSource.h"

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

size_t StreamSource::readable() const {
    return static_cast<size_t>(written_.load(std::memory_order_acquire) -
                               read_.load(std::memory_order_relaxed));
}

size_t StreamSource::take(float* out, size_t count) {
    const uint64_t r = read_.load(std::memory_order_relaxed);
    const size_t n = std::min(count, readable());
    for (size_t done = 0; done < n;) {
        const size_t at = static_cast<size_t>((r + done) % capacity_);
        const size_t run = std::min(n - done, capacity_ - at);
        std::copy_n(ring_.begin() + static_cast<ptrdiff_t>(2 * at), 2 * run, out + 2 * done);
        done += run;
    }
    read_.store(r + n, std::memory_order_release);
    return n;
}
