// The output straight on ALSA, where no sound server answers: a short buffer
// written in order (ALSA can't be trusted to take back what it has queued
// through every plugin), so a change is heard within a tenth of a second.
#include "audio/AlsaLibrary.h"
#include "audio/OutputDevice.h"
#include "audio/Voice.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace {

// About 93 ms in two periods.
constexpr snd_pcm_uframes_t kBufferFrames = 4096;
constexpr snd_pcm_uframes_t kPeriodFrames = 2048;
constexpr int kMaxRecoveries = 4;
constexpr size_t kMaxPollFds = 8;

// 16-bit stereo at the output rate with kBufferFrames in periods of
// kPeriodFrames (or the nearest the device offers).
bool setHardwareParams(const alsa::Api& a, snd_pcm_t* pcm) {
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

// The default device; one that refuses 44100 Hz (many USB devices take only
// 48000 Hz) through ALSA's converting plug layer.
snd_pcm_t* openDefault(const alsa::Api& a) {
    for (const char* name : {"default", "plug:default"}) {
        snd_pcm_t* pcm = nullptr;
        // Non-blocking, so that a change can break the wait for room.
        if (a.snd_pcm_open(&pcm, name, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
            return nullptr;
        if (setHardwareParams(a, pcm))
            return pcm;
        a.snd_pcm_close(pcm);
    }
    return nullptr;
}

class AlsaDevice : public OutputDevice {
public:
    AlsaDevice(int wakeFd, snd_pcm_t* pcm) : wakeFd_(wakeFd), pcm_(pcm) {
        const alsa::Api& a = alsa::api();
        snd_pcm_uframes_t bufferSize = 0, periodSize = 0;
        if (a.snd_pcm_get_params(pcm_, &bufferSize, &periodSize) < 0 || periodSize == 0)
            periodSize = kPeriodFrames;
        // Start as soon as one period is queued, not when the whole buffer is full.
        snd_pcm_sw_params_t* sw = nullptr;
        if (a.snd_pcm_sw_params_malloc(&sw) == 0) {
            if (a.snd_pcm_sw_params_current(pcm_, sw) == 0 &&
                a.snd_pcm_sw_params_set_start_threshold(pcm_, sw, periodSize) == 0)
                a.snd_pcm_sw_params(pcm_, sw);
            a.snd_pcm_sw_params_free(sw);
        }
    }

    ~AlsaDevice() override {
        const alsa::Api& a = alsa::api();
        a.snd_pcm_drop(pcm_);
        a.snd_pcm_close(pcm_);
    }

    State state() override { return failed_ ? State::Failed : State::Ready; }

    void wait(int timeoutMs) override {
        const alsa::Api& a = alsa::api();
        std::array<pollfd, kMaxPollFds> fds{};
        fds[0] = {wakeFd_, POLLIN, 0};
        const int count =
            std::min(a.snd_pcm_poll_descriptors_count(pcm_), static_cast<int>(kMaxPollFds - 1));
        if (count <= 0 || a.snd_pcm_poll_descriptors(pcm_, &fds[1], count) != count) {
            a.snd_pcm_wait(pcm_, timeoutMs);
            return;
        }
        if (poll(fds.data(), static_cast<nfds_t>(count + 1), timeoutMs) <= 0)
            return;
        if (fds[0].revents & POLLIN) {
            uint64_t wakes = 0;
            [[maybe_unused]] const ssize_t n = read(wakeFd_, &wakes, sizeof wakes);
        }
        // Lets the device's plugin take note of the wake-up (the pulse plugin
        // keeps its descriptor readable otherwise).
        unsigned short revents = 0;
        a.snd_pcm_poll_descriptors_revents(pcm_, &fds[1], static_cast<unsigned>(count), &revents);
    }

    uint64_t heard() override {
        snd_pcm_sframes_t delay = 0;
        if (alsa::api().snd_pcm_delay(pcm_, &delay) < 0 || delay < 0)
            return written_;
        return written_ - std::min<uint64_t>(written_, static_cast<uint64_t>(delay));
    }

    uint64_t replaceableFrom() override { return written_; }

    uint64_t written() const override { return written_; }

    size_t wanted() override {
        const alsa::Api& a = alsa::api();
        snd_pcm_sframes_t avail = a.snd_pcm_avail_update(pcm_);
        if (avail < 0) {
            recover(static_cast<int>(avail));
            avail = failed_ ? 0 : a.snd_pcm_avail_update(pcm_);
        }
        return avail > 0 ? static_cast<size_t>(avail) : 0;
    }

    void write(const int16_t* frames, size_t count, uint64_t at) override {
        // Nothing queued can be replaced: only what follows it goes out.
        const uint64_t skip = std::min<uint64_t>(written_ - std::min(at, written_), count);
        frames += 2 * skip;
        count -= static_cast<size_t>(skip);
        const alsa::Api& a = alsa::api();
        for (size_t done = 0; done < count && !failed_;) {
            const snd_pcm_sframes_t n = a.snd_pcm_writei(pcm_, frames + 2 * done, count - done);
            if (n >= 0) {
                done += static_cast<size_t>(n);
                written_ += static_cast<uint64_t>(n);
                recoveries_ = 0;
            } else if (n == -EAGAIN) {
                return;  // the device is full: the rest is rendered again when it wants more
            } else {
                recover(static_cast<int>(n));
            }
        }
    }

    uint64_t underruns() const override { return underruns_; }

private:
    void recover(int error) {
        if (error == -EPIPE)
            ++underruns_;
        if (++recoveries_ > kMaxRecoveries || alsa::api().snd_pcm_recover(pcm_, error, 1) < 0)
            failed_ = true;
    }

    int wakeFd_;
    snd_pcm_t* pcm_;
    uint64_t written_ = 0;
    uint64_t underruns_ = 0;
    int recoveries_ = 0;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<OutputDevice> openAlsaDevice(int wakeFd) {
    if (!alsa::loaded())
        return nullptr;
    snd_pcm_t* pcm = openDefault(alsa::api());
    if (!pcm)
        return nullptr;
    return std::make_unique<AlsaDevice>(wakeFd, pcm);
}
