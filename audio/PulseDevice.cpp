// The output on the sound server's own protocol (PulseAudio, or PipeWire's
// pulse server), on a main loop of its own that the device keeper runs while
// it connects and the render thread runs once it plays (no threaded main
// loop, no lock). The server holds two seconds: the render thread wakes when
// it asks for more, under once a second; a change is written over what is
// queued from the frame it must be heard at, and the server rewinds its sink
// to play it.
#include "audio/OutputDevice.h"
#include "audio/PulseLibrary.h"
#include "audio/Voice.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include <unistd.h>

namespace {

constexpr size_t kFrameBytes = 4;
constexpr uint32_t kTargetBytes = 2 * mixer::kOutputRate * kFrameBytes;
// The sink's own buffer, ahead of the listener: small, so that little has
// to be rewound when a change is written over it. The server sizes it as
// the target less twice the request size.
constexpr uint32_t kSinkBytes = 20 * mixer::kOutputRate / 1000 * kFrameBytes;
// The server asks for more once this much (about a second) has played.
constexpr uint32_t kRequestBytes = (kTargetBytes - kSinkBytes) / 2;
constexpr uint64_t kTargetFrames = kTargetBytes / kFrameBytes;
constexpr uint64_t kRequestFrames = kRequestBytes / kFrameBytes;

class PulseDevice : public OutputDevice {
public:
    explicit PulseDevice(int wakeFd) : wakeFd_(wakeFd) {
        const pulse::Api& p = pulse::api();
        loop_ = p.pa_mainloop_new();
        if (!loop_) {
            state_ = State::Failed;
            return;
        }
        api_ = p.pa_mainloop_get_api(loop_);
        wakeEvent_ = api_->io_new(api_, wakeFd_, PA_IO_EVENT_NULL, &PulseDevice::onWake, this);
        context_ = p.pa_context_new(api_, "Verdanel");
        if (!context_) {
            state_ = State::Failed;
            return;
        }
        p.pa_context_set_state_callback(context_, &PulseDevice::onContext, this);
        if (p.pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            state_ = State::Failed;
    }

    ~PulseDevice() override {
        const pulse::Api& p = pulse::api();
        if (stream_) {
            p.pa_stream_set_state_callback(stream_, nullptr, nullptr);
            p.pa_stream_disconnect(stream_);
            p.pa_stream_unref(stream_);
        }
        if (context_) {
            p.pa_context_set_state_callback(context_, nullptr, nullptr);
            p.pa_context_disconnect(context_);
            p.pa_context_unref(context_);
        }
        if (loop_) {
            if (wakeEvent_)
                api_->io_free(wakeEvent_);
            p.pa_mainloop_free(loop_);
        }
    }

    State state() override { return state_; }

    void listen() override {
        if (wakeEvent_)
            api_->io_enable(wakeEvent_, PA_IO_EVENT_INPUT);
    }

    void wait(int timeoutMs) override {
        const pulse::Api& p = pulse::api();
        if (p.pa_mainloop_prepare(loop_, timeoutMs < 0 ? -1 : timeoutMs * 1000) < 0 ||
            p.pa_mainloop_poll(loop_) < 0 || p.pa_mainloop_dispatch(loop_) < 0)
            state_ = State::Failed;
    }

    uint64_t heard() override {
        pa_usec_t usec = 0;
        if (state_ == State::Ready && pulse::api().pa_stream_get_time(stream_, &usec) == 0)
            heard_ = std::max(heard_, usec * mixer::kOutputRate / 1000000);
        return std::min(heard_, written_);
    }

    // What the sink has taken ahead of the listener is taken back: the
    // server rewinds it.
    uint64_t replaceableFrom() override { return heard(); }

    uint64_t written() const override { return written_; }

    size_t wanted() override {
        if (state_ != State::Ready)
            return 0;
        const size_t bytes = pulse::api().pa_stream_writable_size(stream_);
        const size_t asked = bytes == static_cast<size_t>(-1) ? 0 : bytes / kFrameBytes;
        // The server asks for more once a request's worth has played. After
        // the stream has been moved to another device it may not ask in time:
        // half a request's worth played is written all the same.
        const uint64_t queued = written_ - std::min(written_, heard());
        const uint64_t missing = kTargetFrames - std::min<uint64_t>(queued, kTargetFrames);
        return missing >= kRequestFrames / 2 ? std::max<size_t>(asked, missing) : asked;
    }

    void write(const int16_t* frames, size_t count, uint64_t at) override {
        if (state_ != State::Ready)
            return;
        const pulse::Api& p = pulse::api();
        const auto seek = static_cast<int64_t>(at) - static_cast<int64_t>(written_);
        if (p.pa_stream_write(stream_, frames, count * kFrameBytes, nullptr,
                              seek * static_cast<int64_t>(kFrameBytes), PA_SEEK_RELATIVE) < 0) {
            state_ = State::Failed;
            return;
        }
        written_ = at + count;
        // A fresh clock for the next change.
        if (pa_operation* o = p.pa_stream_update_timing_info(stream_, nullptr, nullptr))
            p.pa_operation_unref(o);
    }

    uint64_t underruns() const override { return underruns_; }
    uint64_t moves() const override { return moves_; }

private:
    static void onWake(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void*) {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = read(fd, &count, sizeof count);
    }

    static void onContext(pa_context* c, void* self) {
        auto* d = static_cast<PulseDevice*>(self);
        switch (pulse::api().pa_context_get_state(c)) {
            case PA_CONTEXT_READY:
                d->openStream();
                break;
            case PA_CONTEXT_FAILED:
            case PA_CONTEXT_TERMINATED:
                d->state_ = State::Failed;
                break;
            default:
                break;
        }
    }

    static void onStream(pa_stream* s, void* self) {
        auto* d = static_cast<PulseDevice*>(self);
        switch (pulse::api().pa_stream_get_state(s)) {
            case PA_STREAM_READY:
                d->state_ = State::Ready;
                break;
            case PA_STREAM_FAILED:
            case PA_STREAM_TERMINATED:
                d->state_ = State::Failed;
                break;
            default:
                break;
        }
    }

    // Moved to another device (the default changed): the clock starts afresh.
    static void onMoved(pa_stream* s, void* self) {
        ++static_cast<PulseDevice*>(self)->moves_;
        if (pa_operation* o = pulse::api().pa_stream_update_timing_info(s, nullptr, nullptr))
            pulse::api().pa_operation_unref(o);
    }

    static void onUnderflow(pa_stream*, void* self) {
        ++static_cast<PulseDevice*>(self)->underruns_;
    }

    void openStream() {
        const pulse::Api& p = pulse::api();
        const pa_sample_spec spec{PA_SAMPLE_S16LE, mixer::kOutputRate, 2};
        stream_ = p.pa_stream_new(context_, "Verdanel", &spec, nullptr);
        if (!stream_) {
            state_ = State::Failed;
            return;
        }
        p.pa_stream_set_state_callback(stream_, &PulseDevice::onStream, this);
        p.pa_stream_set_underflow_callback(stream_, &PulseDevice::onUnderflow, this);
        p.pa_stream_set_moved_callback(stream_, &PulseDevice::onMoved, this);
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = kTargetBytes;
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = kRequestBytes;
        attr.fragsize = static_cast<uint32_t>(-1);
        // The default device, so that the server moves the stream when it changes.
        if (p.pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_INTERPOLATE_TIMING,
                                         nullptr, nullptr) < 0)
            state_ = State::Failed;
    }

    int wakeFd_;
    pa_mainloop* loop_ = nullptr;
    pa_mainloop_api* api_ = nullptr;
    pa_io_event* wakeEvent_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    State state_ = State::Opening;
    uint64_t written_ = 0;
    uint64_t heard_ = 0;
    uint64_t underruns_ = 0;
    uint64_t moves_ = 0;
};

}  // namespace

std::unique_ptr<OutputDevice> openPulseDevice(int wakeFd) {
    if (!pulse::loaded())
        return nullptr;
    return std::make_unique<PulseDevice>(wakeFd);
}

ServerAnswer pulseServerAnswer(std::chrono::milliseconds limit) {
    if (!pulse::loaded())
        return ServerAnswer::Refused;
    const pulse::Api& p = pulse::api();
    pa_mainloop* loop = p.pa_mainloop_new();
    if (!loop)
        return ServerAnswer::Refused;
    pa_context* context = p.pa_context_new(p.pa_mainloop_get_api(loop), "Verdanel");
    ServerAnswer answer = ServerAnswer::Refused;
    if (context && p.pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const pa_context_state_t s = p.pa_context_get_state(context);
            if (s == PA_CONTEXT_READY || s == PA_CONTEXT_FAILED || s == PA_CONTEXT_TERMINATED) {
                answer = s == PA_CONTEXT_READY ? ServerAnswer::Answers : ServerAnswer::Refused;
                break;
            }
            const auto left = std::chrono::ceil<std::chrono::microseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                answer = ServerAnswer::Silent;
                break;
            }
            if (p.pa_mainloop_prepare(loop, static_cast<int>(left.count())) < 0 ||
                p.pa_mainloop_poll(loop) < 0 || p.pa_mainloop_dispatch(loop) < 0)
                break;
        }
        p.pa_context_disconnect(context);
    }
    if (context)
        p.pa_context_unref(context);
    p.pa_mainloop_free(loop);
    return answer;
}
