#pragma once

// A sound device as the output's render thread drives it: frames of 16-bit
// stereo at 44100 Hz, counted from the device's opening, written at a frame
// of the caller's choice so that what is queued can be replaced. One thread
// at a time uses it: the device keeper opens it, waits until it is ready and
// closes it; the render thread plays on it in between.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

class OutputDevice {
public:
    enum class State { Opening, Ready, Failed };

    virtual ~OutputDevice() = default;
    virtual State state() = 0;
    // Called by the render thread when it takes the device over: from then
    // on the output's wake-up descriptor breaks wait() too (while the keeper
    // waits for the opening, the render thread's wake-ups are its own).
    virtual void listen() {}
    // Sleeps until the device or the output's wake-up descriptor has news,
    // at most `timeoutMs` (-1: no limit).
    virtual void wait(int timeoutMs) = 0;
    // The frame the listener hears now.
    virtual uint64_t heard() = 0;
    // The first frame that can still be replaced.
    virtual uint64_t replaceableFrom() = 0;
    // Frames written so far, and how many more the device wants now.
    virtual uint64_t written() const = 0;
    virtual size_t wanted() = 0;
    // Writes `count` frames from frame `at` (at most written()); what was
    // queued from `at` on is replaced. The caller writes at least up to
    // written() again.
    virtual void write(const int16_t* frames, size_t count, uint64_t at) = 0;
    virtual uint64_t underruns() const = 0;
    // Times the device has been moved to another sink (the default changed).
    virtual uint64_t moves() const { return 0; }
};

// Opening starts at once and goes on in wait(); `wakeFd` is the render
// thread's eventfd that breaks the wait.
std::unique_ptr<OutputDevice> openPulseDevice(int wakeFd);
std::unique_ptr<OutputDevice> openAlsaDevice(int wakeFd);
enum class ServerAnswer { Answers, Silent, Refused };
// Whether a sound server answers within `limit`: one that takes the
// connection and says nothing in time (stopped, or starved) is Silent; none
// there, or one that turns the client away, is Refused.
ServerAnswer pulseServerAnswer(std::chrono::milliseconds limit);
// Whether a sound server listens on the socket where it is found by default
// (false also where that place is not known without the library).
bool pulseSocketListens();
