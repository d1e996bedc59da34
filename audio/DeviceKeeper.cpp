#include "audio/DeviceKeeper.h"

#include "audio/PulseLibrary.h"
#include "core/Log.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRetry = std::chrono::milliseconds(500);
// How often an opening that waits for the sound server looks whether it is
// still wanted.
constexpr int kOpeningStepMs = 50;

const char* backendName(OutputBackend backend) {
    switch (backend) {
        case OutputBackend::Pulse:
            return "the sound server";
        case OutputBackend::Alsa:
            return "ALSA";
        case OutputBackend::None:
            break;
    }
    return "no backend";
}

OutputBackend forcedBackend() {
    const char* wanted = std::getenv("VERDANEL_AUDIO");
    if (!wanted)
        return OutputBackend::None;
    if (std::strcmp(wanted, "pulse") == 0)
        return OutputBackend::Pulse;
    if (std::strcmp(wanted, "alsa") == 0)
        return OutputBackend::Alsa;
    return OutputBackend::None;
}

void poke(int fd) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
}

}  // namespace

DeviceKeeper::DeviceKeeper(int renderWakeFd, std::atomic<OutputBackend>& backend,
                           const std::atomic<uint64_t>& underruns)
    : renderWakeFd_(renderWakeFd),
      wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      backend_(backend),
      underruns_(underruns),
      loggedUnderruns_(underruns.load()),
      thread_([this] { run(); }) {}

DeviceKeeper::~DeviceKeeper() {
    quit_ = true;
    signal();
    thread_.join();
    close(ready_.take());
    close(back_.take());
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

void DeviceKeeper::signal() {
    poke(wakeFd_);
}

void DeviceKeeper::want(bool on) {
    if (want_.exchange(on, std::memory_order_acq_rel) != on)
        signal();
}

std::unique_ptr<OutputDevice> DeviceKeeper::take() {
    return ready_.take();
}

void DeviceKeeper::giveBack(std::unique_ptr<OutputDevice> device) {
    // Only one device goes round, so the slot is empty.
    back_.put(std::move(device));
    signal();
}

void DeviceKeeper::sleep(int timeoutMs) {
    pollfd p{wakeFd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) > 0) {
        uint64_t wakes = 0;
        [[maybe_unused]] const ssize_t n = read(wakeFd_, &wakes, sizeof wakes);
    }
}

void DeviceKeeper::run() {
    bool out = false;  // a device is with the render thread
    Clock::time_point retryAt{};
    while (!quit_) {
        logUnderruns();
        if (auto device = back_.take()) {
            if (device->state() == OutputDevice::State::Failed)
                retryAt = Clock::now() + kRetry;
            close(std::move(device));
            out = false;
        }
        if (!want_ || out) {
            sleep(-1);
            continue;
        }
        if (const auto now = Clock::now(); now < retryAt) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(retryAt - now);
            sleep(static_cast<int>(wait.count()));
            continue;
        }
        auto device = open();
        if (device && want_) {
            qCInfo(lcAudio) << (lost_ ? "device reopened on" : "device open on")
                            << backendName(backend_);
            lost_ = false;
            failing_.store(false, std::memory_order_release);
            ready_.put(std::move(device));
            out = true;
            poke(renderWakeFd_);
        } else if (want_ && !quit_) {
            if (!failing_.exchange(true, std::memory_order_acq_rel))
                qCInfo(lcAudio) << "no device can be opened on" << backendName(backend_)
                                << "; playing on in silence and trying again";
            lost_ = true;
            retryAt = Clock::now() + kRetry;
            poke(renderWakeFd_);
        }
        device.reset();  // not handed over: abandoned, or failed while opening
    }
}

// Opens a device on the chosen backend and waits until it is ready. At the
// first device the backend is chosen: the sound server if one answers, else
// ALSA.
std::unique_ptr<OutputDevice> DeviceKeeper::open() {
    OutputBackend backend = backend_;
    if (backend == OutputBackend::None) {
        backend = forcedBackend();
        if (backend != OutputBackend::None) {
            backend_ = backend;
            qCInfo(lcAudio) << backendName(backend) << "chosen by VERDANEL_AUDIO";
        }
    }
    if (backend != OutputBackend::Alsa) {
        pulse::loadOnce();
        auto device = openPulseDevice(renderWakeFd_);
        if (device && untilOpen(*device)) {
            if (backend_ == OutputBackend::None) {
                backend_ = OutputBackend::Pulse;
                qCInfo(lcAudio) << "a sound server answers: it is chosen";
            }
            return device;
        }
        if (backend == OutputBackend::Pulse || !want_ || quit_)
            return nullptr;
        backend_ = OutputBackend::Alsa;
        qCInfo(lcAudio) << "no sound server answers: ALSA chosen";
    }
    return openAlsaDevice(renderWakeFd_);
}

bool DeviceKeeper::untilOpen(OutputDevice& device) {
    while (device.state() == OutputDevice::State::Opening && want_ && !quit_)
        device.wait(kOpeningStepMs);
    return device.state() == OutputDevice::State::Ready;
}

void DeviceKeeper::close(std::unique_ptr<OutputDevice> device) {
    if (!device)
        return;
    if (device->state() == OutputDevice::State::Failed) {
        qCInfo(lcAudio) << "the output on" << backendName(backend_) << "failed";
        lost_ = true;
    } else {
        qCInfo(lcAudio) << "device closed";
    }
    device.reset();
}

void DeviceKeeper::logUnderruns() {
    const uint64_t total = underruns_.load(std::memory_order_acquire);
    if (total == loggedUnderruns_)
        return;
    qCWarning(lcAudio) << total - loggedUnderruns_ << "underrun(s) on" << backendName(backend_)
                       << "," << total << "since the start";
    loggedUnderruns_ = total;
}
