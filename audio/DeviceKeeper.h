#pragma once

// Opens and closes the output's devices on a thread of its own, so that the
// render thread never makes the blocking calls of opening a device (ALSA's
// open, the sound server's connection, reading the client's configuration)
// nor those of closing one. One device at a time goes round: opened here
// until it is ready, handed to the render thread, handed back to be closed.
// The render thread's side never waits: the device passes through atomic
// slots, and its requests reach the keeper through an eventfd.
//
// The keeper also chooses the backend, once (the sound server if one
// answers, else ALSA; VERDANEL_AUDIO forces one), tries again every half
// second while no device can be opened, and writes the log of the output:
// devices opened, closed, lost and reopened, and underruns as they happen.

#include "audio/HandOver.h"
#include "audio/OutputDevice.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

enum class OutputBackend { None, Pulse, Alsa };

class DeviceKeeper {
public:
    // `renderWakeFd` breaks the render thread's wait: written when a device
    // is ready or can't be opened. `backend` is chosen here once for the
    // process; `underruns` is the output's running count.
    DeviceKeeper(int renderWakeFd, std::atomic<OutputBackend>& backend,
                 const std::atomic<uint64_t>& underruns);
    ~DeviceKeeper();
    DeviceKeeper(const DeviceKeeper&) = delete;
    DeviceKeeper& operator=(const DeviceKeeper&) = delete;

    // The render thread's side; none of these waits.
    // Whether the render thread wants a device.
    void want(bool on);
    // The device opened for it, ready; null if none is.
    std::unique_ptr<OutputDevice> take();
    // A device it is done with (closed, failed or lost), to be closed here.
    void giveBack(std::unique_ptr<OutputDevice> device);
    // Since the last device was handed over, opening one has failed: time
    // goes on without it.
    bool failing() const { return failing_.load(std::memory_order_acquire); }
    // The output's underrun count has grown.
    void underrunsGrew() { signal(); }

private:
    void run();
    std::unique_ptr<OutputDevice> open();
    bool untilOpen(OutputDevice& device);
    void close(std::unique_ptr<OutputDevice> device);
    void logUnderruns();
    void sleep(int timeoutMs);
    void signal();

    const int renderWakeFd_;
    const int wakeFd_;
    std::atomic<OutputBackend>& backend_;
    const std::atomic<uint64_t>& underruns_;
    HandOver<OutputDevice> ready_;
    HandOver<OutputDevice> back_;
    std::atomic<bool> want_{false};
    std::atomic<bool> failing_{false};
    std::atomic<bool> quit_{false};
    // The keeper's thread only.
    uint64_t loggedUnderruns_ = 0;
    bool lost_ = false;  // the last device failed: the next one is a reopening
    std::thread thread_;
};
