#include "AudioOutput.h"

#include "AlsaLibrary.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxBlockFrames = 4096;
// About 93 ms of buffer in two periods: the render thread and the sound
// server's client wake only twice per buffer, which keeps an ambient loop cheap.
constexpr snd_pcm_uframes_t kBufferFrames = 4096;
constexpr snd_pcm_uframes_t kPeriodFrames = 2048;
constexpr unsigned kLatencyUs = 92880;  // fallback through snd_pcm_set_params
constexpr int kMaxRecoveries = 4;
// A device that never reports room again is written to anyway after this.
constexpr int kWaitLimitMs = 500;
constexpr size_t kMaxPollFds = 8;
constexpr uint64_t kDefaultIdleFrames = 2 * mixer::kOutputRate;

snd_pcm_t* asPcm(void* p) {
    return static_cast<snd_pcm_t*>(p);
}

int16_t toPcm16(float x) {
    const float scaled = std::clamp(x * 32768.0f, -32768.0f, 32767.0f);
    return static_cast<int16_t>(std::lrintf(scaled));
}

}  // namespace

AudioOutput& AudioOutput::instance() {
    static AudioOutput output;
    return output;
}

AudioOutput::AudioOutput()
    : idleFrames_(kDefaultIdleFrames),
      wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      mix_(2 * kMaxBlockFrames),
      pcmBlock_(2 * kMaxBlockFrames) {}

AudioOutput::~AudioOutput() {
    shutdown();
    if (wakeFd_ >= 0)
        close(wakeFd_);
}

void AudioOutput::attachStream(std::shared_ptr<StreamSource> stream) {
    mixer_.attach(std::move(stream));
    wake();
}

void AudioOutput::detachStream(const std::shared_ptr<StreamSource>& stream) {
    const bool cut = stream->active();
    mixer_.detach(stream);
    if (cut)
        discardQueued();
}

void AudioOutput::discardQueued() {
    discard_ = true;
    interrupt();
}

void AudioOutput::interrupt() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

void AudioOutput::wake() {
    std::lock_guard guard(stateMutex_);
    wakePending_ = true;
    if (!thread_.joinable()) {
        quit_ = false;
        parked_ = false;
        thread_ = std::thread([this] { run(); });
    }
    stateChanged_.notify_all();
}

bool AudioOutput::available() {
    if (capture_ || deviceOpen_)
        return true;
    const alsa::Api& a = alsa::api();
    if (!a.snd_pcm_open || !a.snd_pcm_close)
        return false;
    snd_pcm_t* pcm = nullptr;
    if (a.snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return false;
    a.snd_pcm_close(pcm);
    return true;
}

void AudioOutput::useCaptureSink(bool on) {
    std::unique_lock lock(stateMutex_);
    capture_ = on;
    interrupt();
    if (on) {
        stateChanged_.wait(lock, [this] { return parked_; });
    } else if (mixer_.active()) {
        lock.unlock();
        wake();
    }
}

std::vector<float> AudioOutput::renderCapture(size_t frames) {
    std::vector<float> out(2 * frames);
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(frames - done, kMaxBlockFrames);
        mixer_.render(out.data() + 2 * done, n);
        done += n;
    }
    return out;
}

void AudioOutput::setIdleTimeout(std::chrono::milliseconds timeout) {
    idleFrames_ = static_cast<uint64_t>(timeout.count()) * mixer::kOutputRate / 1000;
}

void AudioOutput::shutdown() {
    std::thread finished;
    {
        std::lock_guard guard(stateMutex_);
        quit_ = true;
        interrupt();
        stateChanged_.notify_all();
        finished = std::move(thread_);
    }
    if (finished.joinable())
        finished.join();
    std::lock_guard guard(stateMutex_);
    parked_ = true;
}

void AudioOutput::run() {
    priority_ = realtime::raiseCallingThread();
    std::unique_lock lock(stateMutex_);
    while (!quit_) {
        parked_ = true;
        stateChanged_.notify_all();
        stateChanged_.wait(lock, [this] { return quit_ || (wakePending_ && !capture_); });
        if (quit_)
            break;
        wakePending_ = false;
        parked_ = false;
        lock.unlock();
        playUntilIdle();
        lock.lock();
    }
    parked_ = true;
    stateChanged_.notify_all();
}

void AudioOutput::playUntilIdle() {
    using Clock = std::chrono::steady_clock;
    bool open = openDevice();
    uint64_t idle = 0;
    auto next = Clock::now();
    while (!quit_ && !capture_) {
        // A new sound retries a device that could not be opened or went away.
        if (wakePending_.exchange(false) && !open)
            open = openDevice();
        if (discard_.exchange(false) && open && !mixer_.streaming() && !dropQueued()) {
            closeDevice();
            open = false;
            next = Clock::now();
        }
        const bool active = mixer_.render(mix_.data(), blockFrames_);
        idle = active ? 0 : idle + blockFrames_;
        if (idle >= idleFrames_)
            break;
        if (open) {
            std::transform(mix_.begin(), mix_.begin() + static_cast<ptrdiff_t>(2 * blockFrames_),
                           pcmBlock_.begin(), toPcm16);
            // An interrupted block is the sound being thrown away: the next
            // turn of the loop drops the rest of it with the queue.
            if (writeBlock(blockFrames_) == Write::Failed) {
                closeDevice();
                open = false;
                next = Clock::now();
            }
        }
        if (!open) {
            next += std::chrono::microseconds(blockFrames_ * 1000000 / mixer::kOutputRate);
            std::this_thread::sleep_until(next);
        }
    }
    closeDevice();
}

namespace {

// Configures 16-bit stereo at the output rate with kBufferFrames in periods of
// kPeriodFrames (or the nearest the device offers).
bool setHardwareParams(const alsa::Api& a, snd_pcm_t* pcm) {
    if (!a.snd_pcm_hw_params_malloc)
        return false;
    snd_pcm_hw_params_t* hw = nullptr;
    if (a.snd_pcm_hw_params_malloc(&hw) < 0)
        return false;
    unsigned rate = mixer::kOutputRate;
    snd_pcm_uframes_t period = kPeriodFrames;
    snd_pcm_uframes_t buffer = kBufferFrames;
    int dir = 0;
    const bool ok = a.snd_pcm_hw_params_any(pcm, hw) >= 0 &&
                    a.snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
                    a.snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE) >= 0 &&
                    a.snd_pcm_hw_params_set_channels(pcm, hw, 2) >= 0 &&
                    a.snd_pcm_hw_params_set_rate_resample(pcm, hw, 1) >= 0 &&
                    a.snd_pcm_hw_params_set_rate_near(pcm, hw, &rate, nullptr) >= 0 &&
                    rate == mixer::kOutputRate &&
                    a.snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &buffer) >= 0 &&
                    a.snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, &dir) >= 0 &&
                    a.snd_pcm_hw_params(pcm, hw) >= 0;
    a.snd_pcm_hw_params_free(hw);
    return ok;
}

}  // namespace

bool AudioOutput::openDevice() {
    const alsa::Api& a = alsa::api();
    if (!a.snd_pcm_open || !a.snd_pcm_set_params || !a.snd_pcm_writei || !a.snd_pcm_delay ||
        !a.snd_pcm_drop || !a.snd_pcm_prepare || !a.snd_pcm_poll_descriptors_count ||
        !a.snd_pcm_poll_descriptors || !a.snd_pcm_poll_descriptors_revents)
        return false;
    snd_pcm_t* pcm = nullptr;
    // Non-blocking, so that a stop can break the wait for room in the device.
    if (a.snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return false;
    if (!setHardwareParams(a, pcm) &&
        a.snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2,
                             mixer::kOutputRate, 1, kLatencyUs) < 0) {
        a.snd_pcm_close(pcm);
        return false;
    }
    snd_pcm_uframes_t bufferSize = 0, periodSize = 0;
    if (a.snd_pcm_get_params(pcm, &bufferSize, &periodSize) < 0 || periodSize == 0)
        periodSize = 1024;
    blockFrames_ = std::clamp<size_t>(periodSize, 64, kMaxBlockFrames);
    // Start as soon as one period is queued, not when the whole buffer is full.
    snd_pcm_sw_params_t* sw = nullptr;
    if (a.snd_pcm_sw_params_malloc(&sw) == 0) {
        if (a.snd_pcm_sw_params_current(pcm, sw) == 0 &&
            a.snd_pcm_sw_params_set_start_threshold(pcm, sw, periodSize) == 0)
            a.snd_pcm_sw_params(pcm, sw);
        a.snd_pcm_sw_params_free(sw);
    }
    pcm_ = pcm;
    discard_ = false;
    deviceOpen_ = true;
    return true;
}

void AudioOutput::closeDevice() {
    if (!pcm_)
        return;
    const alsa::Api& a = alsa::api();
    a.snd_pcm_drop(asPcm(pcm_));
    a.snd_pcm_close(asPcm(pcm_));
    pcm_ = nullptr;
    deviceOpen_ = false;
}

// Throws away what the device holds and makes it ready again. The sound
// server cuts the stream where it is: a hard cut, as a stopped voice always
// was in the mix, only without the queued tail.
bool AudioOutput::dropQueued() {
    const alsa::Api& a = alsa::api();
    a.snd_pcm_drop(asPcm(pcm_));
    ++discards_;
    return a.snd_pcm_prepare(asPcm(pcm_)) >= 0;
}

AudioOutput::Write AudioOutput::writeBlock(size_t frames) {
    const alsa::Api& a = alsa::api();
    int failures = 0;
    for (size_t done = 0; done < frames;) {
        const snd_pcm_sframes_t n =
            a.snd_pcm_writei(asPcm(pcm_), pcmBlock_.data() + 2 * done, frames - done);
        if (n >= 0) {
            done += static_cast<size_t>(n);
            failures = 0;
            continue;
        }
        if (n == -EAGAIN) {
            waitWritable();
            if (interruptWrite())
                return Write::Interrupted;
            continue;
        }
        if (n == -EPIPE)
            ++underruns_;
        if (++failures > kMaxRecoveries ||
            a.snd_pcm_recover(asPcm(pcm_), static_cast<int>(n), 1) < 0)
            return Write::Failed;
    }
    return Write::Done;
}

// Whether the rest of the block is not to be written: the output stops, or a
// stop throws the queue away. A discard that a playing stream forbids is
// forgotten here, so that the block goes out whole.
bool AudioOutput::interruptWrite() {
    if (quit_ || capture_)
        return true;
    if (!discard_)
        return false;
    if (!mixer_.streaming())
        return true;
    discard_ = false;
    return false;
}

// Sleeps until the device has room or interrupt() is called.
void AudioOutput::waitWritable() {
    const alsa::Api& a = alsa::api();
    std::array<pollfd, kMaxPollFds> fds{};
    fds[0] = {wakeFd_, POLLIN, 0};
    const int count =
        std::min(a.snd_pcm_poll_descriptors_count(asPcm(pcm_)), static_cast<int>(kMaxPollFds - 1));
    if (count <= 0 || a.snd_pcm_poll_descriptors(asPcm(pcm_), &fds[1], count) != count) {
        a.snd_pcm_wait(asPcm(pcm_), kWaitLimitMs);
        return;
    }
    if (poll(fds.data(), static_cast<nfds_t>(count + 1), kWaitLimitMs) <= 0)
        return;
    if (fds[0].revents & POLLIN) {
        uint64_t wakes = 0;
        [[maybe_unused]] const ssize_t n = read(wakeFd_, &wakes, sizeof wakes);
    }
    // Lets the device's plugin take note of the wake-up (the pulse plugin
    // keeps its descriptor readable otherwise).
    unsigned short revents = 0;
    a.snd_pcm_poll_descriptors_revents(asPcm(pcm_), &fds[1], static_cast<unsigned>(count),
                                       &revents);
}
