#include "audio/AudioOutput.h"

#include "audio/AlsaLibrary.h"
#include "audio/PulseLibrary.h"

#include <algorithm>
#include <cmath>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

using mixer::kOutputRate;

constexpr size_t kBlockFrames = 4096;
// More than the sound server is ever asked to hold.
constexpr size_t kMaxQueueFrames = 3 * kOutputRate;
// A change is made for the frame heard this long after it is made: the time
// it takes to reach the sound server, with room to spare.
constexpr uint64_t kChangeMargin = 10 * kOutputRate / 1000;
// What is queued this close to the listener is not written over any more.
constexpr uint64_t kSafetyFrames = 3 * kOutputRate / 1000;
// With less than this queued, a stream that is late is not waited for.
constexpr uint64_t kLowWater = 3 * kOutputRate / 10;
// Fewer frames wanted than this wait for the device to want more.
constexpr size_t kMinWrite = 1024;
constexpr uint64_t kDefaultIdleFrames = 2 * kOutputRate;
// The longest sleep while something plays: the device wakes the thread itself.
constexpr int kAwakeMs = 1000;
constexpr int kOpeningMs = 100;
constexpr int kSilentMs = 250;

int16_t toPcm16(float x) {
    const float scaled = std::clamp(x * 32768.0f, -32768.0f, 32767.0f);
    return static_cast<int16_t>(std::lrintf(scaled));
}

// A server listening on its usual socket is enough; otherwise the sound
// server is asked first and briefly: a live one answers in a few
// milliseconds, and one that does not (stopped, starved) is waited for by
// the device keeper, never here.
constexpr auto kServerCheck = std::chrono::milliseconds(250);
// ALSA's default device is opened on a thread of its own; one still opening
// after this long is taken as there, and left to the device keeper.
constexpr auto kAlsaCheck = std::chrono::milliseconds(1000);

bool alsaDefaultOpens() {
    if (!alsa::loaded())
        return false;
    const alsa::Api& a = alsa::api();
    snd_pcm_t* pcm = nullptr;
    if (a.snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return false;
    a.snd_pcm_close(pcm);
    return true;
}

}  // namespace

AudioOutput& AudioOutput::instance() {
    static AudioOutput output;
    return output;
}

AudioOutput::AudioOutput()
    // Every change starts the render thread if it is not running, so that
    // what it lets go of (a scene's voices, switched before any sound) is
    // freed at once: it parks again when nothing plays.
    : mixer_([this] { return changeFrame(); }, [this] { wake(); }),
      wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      idleFrames_(kDefaultIdleFrames),
      mix_(2 * kBlockFrames),
      // Half a megabyte that only playing needs: left untouched until then.
      pcm_(std::make_unique_for_overwrite<int16_t[]>(2 * kMaxQueueFrames)) {}

AudioOutput::~AudioOutput() {
    shutdown();
    if (wakeFd_ >= 0)
        close(wakeFd_);
}

void AudioOutput::attachStream(std::shared_ptr<StreamSource> stream) {
    mixer_.attach(std::move(stream));
    wake();
}

void AudioOutput::detachStream(const std::shared_ptr<StreamSource>& stream, bool cut) {
    mixer_.detach(stream, cut);
}

void AudioOutput::interrupt() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

void AudioOutput::wake() {
    {
        std::lock_guard guard(threadMutex_);
        if (!thread_.joinable()) {
            quit_ = false;
            keeperThread_ = std::make_unique<DeviceKeeper>(wakeFd_, backend_, underruns_);
            thread_ = std::thread([this, keeper = keeperThread_.get()] { run(*keeper); });
        }
    }
    interrupt();
}

bool AudioOutput::available() {
    if (capture_ || deviceOpen_ || backend_ != Backend::None)
        return true;
    if (pulseSocketListens())
        return true;
    pulse::loadOnce();
    if (pulseServerAnswer(kServerCheck) != ServerAnswer::Refused)
        return true;
    std::lock_guard guard(alsaCheckMutex_);
    if (alsaCheck_.valid() &&
        alsaCheck_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return true;
    alsaCheck_ = std::async(std::launch::async, alsaDefaultOpens);
    return alsaCheck_.wait_for(kAlsaCheck) != std::future_status::ready || alsaCheck_.get();
}

void AudioOutput::publishClock(uint64_t frame, bool running) {
    const uint64_t sequence = clockSequence_.load(std::memory_order_relaxed);
    clockSequence_.store(sequence + 1, std::memory_order_release);
    clockFrame_.store(frame, std::memory_order_release);
    clockTime_.store(Clock::now().time_since_epoch().count(), std::memory_order_release);
    clockRunning_.store(running, std::memory_order_release);
    clockSequence_.store(sequence + 2, std::memory_order_release);
}

uint64_t AudioOutput::clockNow() const {
    uint64_t frame;
    int64_t time;
    bool running;
    for (;;) {
        const uint64_t before = clockSequence_.load(std::memory_order_acquire);
        frame = clockFrame_.load(std::memory_order_acquire);
        time = clockTime_.load(std::memory_order_acquire);
        running = clockRunning_.load(std::memory_order_acquire);
        if (before % 2 == 0 && clockSequence_.load(std::memory_order_acquire) == before)
            break;
    }
    if (!running)
        return frame;
    const auto elapsed = Clock::now() - Clock::time_point(Clock::duration(time));
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
    return frame + static_cast<uint64_t>(std::max<int64_t>(ns, 0)) * kOutputRate / 1000000000;
}

uint64_t AudioOutput::heardFrame() const {
    return capture_ ? mixer_.position() : clockNow();
}

uint64_t AudioOutput::changeFrame() const {
    if (capture_)
        return mixer_.position();
    // While nothing plays the clock stands: a change starts the sound there.
    return clockNow() + (clockRunning_.load(std::memory_order_acquire) ? kChangeMargin : 0);
}

void AudioOutput::useCaptureSink(bool on) {
    if (on) {
        if (capture_)
            return;
        captureGeneration_.fetch_add(1, std::memory_order_acq_rel);
        capture_ = true;
        interrupt();
        bool running = false;
        {
            std::lock_guard guard(threadMutex_);
            running = thread_.joinable();
        }
        if (running)
            waitUntilParked();
        // The caller renders from the listener's frame on; time never goes back.
        mixer_.seek(std::max(clockNow(), mixer_.position()));
    } else {
        if (!capture_)
            return;
        // The clock has one writer at a time: a render thread started while
        // the sink was on is let park (it has set the clock by then), and
        // none can start until the sink is handed back.
        std::lock_guard guard(threadMutex_);
        if (thread_.joinable())
            waitUntilParked();
        publishClock(std::max(clockNow(), mixer_.position()), false);
        capture_ = false;
        interrupt();
    }
}

// Until the render thread has parked for the capture sink now in place. The
// count tells this parking from an earlier one: a flag set as it parks could
// be set late, after the sink was handed back, and let the caller render
// while the thread still does.
void AudioOutput::waitUntilParked() {
    const uint64_t generation = captureGeneration_.load(std::memory_order_acquire);
    for (uint64_t parked; (parked = parkedFor_.load(std::memory_order_acquire)) != generation;)
        parkedFor_.wait(parked, std::memory_order_acquire);
}

std::vector<float> AudioOutput::renderCapture(size_t frames) {
    std::vector<float> out(2 * frames);
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(frames - done, kBlockFrames);
        mixer_.render(out.data() + 2 * done, n);
        done += n;
    }
    return out;
}

void AudioOutput::setIdleTimeout(std::chrono::milliseconds timeout) {
    idleFrames_ = static_cast<uint64_t>(timeout.count()) * kOutputRate / 1000;
}

// Holds the mutex until the render thread has ended: a sound started
// meanwhile would otherwise start a second one and take back its quit.
void AudioOutput::shutdown() {
    std::lock_guard guard(threadMutex_);
    quit_ = true;
    interrupt();
    if (thread_.joinable())
        thread_.join();
    keeperThread_.reset();  // after the render thread has handed its device back
    parkedFor_ = 0;
}

void AudioOutput::run(DeviceKeeper& keeper) {
    keeper_ = &keeper;
    priority_ = realtime::raiseCallingThread();
    int timeout = 0;
    uint64_t parkedFor = 0;
    while (!quit_) {
        waitForNews(timeout);
        if (quit_)
            break;
        if (capture_) {
            // Parks once each time the sink is put in place; woken again
            // meanwhile, it does nothing.
            const uint64_t generation = captureGeneration_.load(std::memory_order_acquire);
            if (parkedFor != generation) {
                standStill();
                parkedFor = generation;
                parkedFor_.store(generation, std::memory_order_release);
                parkedFor_.notify_all();
            }
            timeout = -1;
            continue;
        }
        timeout = cycle();
    }
    standStill();
}

void AudioOutput::waitForNews(int timeoutMs) {
    if (device_) {
        device_->wait(timeoutMs);
        return;
    }
    pollfd p{wakeFd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) > 0) {
        uint64_t wakes = 0;
        [[maybe_unused]] const ssize_t n = read(wakeFd_, &wakes, sizeof wakes);
    }
}

// One turn of the render thread: returns how long it may sleep (-1: until woken).
int AudioOutput::cycle() {
    if (!device_)
        takeDevice();
    // The keeper closes a device that failed and opens another.
    if (device_ && device_->state() == OutputDevice::State::Failed)
        closeDevice();
    const bool ready = device_ != nullptr;
    const uint64_t heard = ready ? streamBase_ + device_->heard() : clockNow();
    uint64_t floor = heard;
    if (ready)
        floor = std::min(streamBase_ + device_->replaceableFrom() + kSafetyFrames, written_);
    const uint64_t changed = mixer_.apply(floor);
    const bool sounding = mixer_.soundingFrom(heard);
    sounding_ = sounding;
    if (sounding || changed != mixer::kNever)
        lastSound_ = heard;
    const bool idle = !sounding && heard - std::min(heard, lastSound_) >= idleFrames_;
    if (!sounding && (idle || !device_)) {
        standStill();
        return -1;
    }
    keeper_->want(true);
    if (ready) {
        publishClock(heard, true);
        if (changed < written_)
            rewrite(std::max(changed, floor));
        fill(heard);
        noteDeviceCounts();
        return kAwakeMs;
    }
    // A start from silence waits for the keeper's first answer with the
    // clock standing, so that nothing of it is missed.
    if (!clockRunning_.load(std::memory_order_acquire) && !keeper_->failing())
        return kOpeningMs;
    // No device: time goes on in silence, and streams are taken at its pace.
    publishClock(heard, true);
    renderSilently(heard);
    return kSilentMs;
}

// Takes over the device the keeper has opened, if it has one.
void AudioOutput::takeDevice() {
    device_ = keeper_->take();
    if (!device_)
        return;
    device_->listen();
    streamBase_ = clockNow();
    written_ = streamBase_;
    deviceUnderruns_ = 0;
    deviceMoves_ = 0;
    deviceOpen_ = true;
    deviceChanges_.fetch_add(1, std::memory_order_acq_rel);
}

void AudioOutput::closeDevice() {
    if (device_) {
        // Time goes on from what was heard last.
        publishClock(streamBase_ + device_->heard(), true);
        noteDeviceCounts();
    } else {
        // One the keeper has handed over since goes back unused.
        device_ = keeper_->take();
    }
    if (device_)
        keeper_->giveBack(std::move(device_));
    deviceOpen_ = false;
}

// Lets the device go and stops the clock where the listener is.
void AudioOutput::standStill() {
    keeper_->want(false);
    closeDevice();
    publishClock(clockNow(), false);
}

// The device's moves and underruns. Underruns are counted here and written
// to the log by the keeper, so that the render thread never waits on the log.
void AudioOutput::noteDeviceCounts() {
    if (!device_)
        return;
    if (const uint64_t moves = device_->moves(); moves != deviceMoves_) {
        deviceChanges_.fetch_add(moves - deviceMoves_, std::memory_order_acq_rel);
        deviceMoves_ = moves;
    }
    const uint64_t count = device_->underruns();
    if (count == deviceUnderruns_)
        return;
    underruns_.fetch_add(count - deviceUnderruns_, std::memory_order_acq_rel);
    deviceUnderruns_ = count;
    keeper_->underrunsGrew();
}

size_t AudioOutput::renderBlock(uint64_t frame, size_t frames) {
    frames = std::min(frames, kMaxQueueFrames);
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(frames - done, kBlockFrames);
        mixer_.renderAt(mix_.data(), frame + done, n);
        std::transform(mix_.begin(), mix_.begin() + static_cast<ptrdiff_t>(2 * n),
                       pcm_.get() + 2 * done, toPcm16);
        done += n;
    }
    return frames;
}

// Renders what is queued from `from` on again and writes it over.
void AudioOutput::rewrite(uint64_t from) {
    if (from >= written_)
        return;
    from = std::max(from, written_ - std::min<uint64_t>(written_, kMaxQueueFrames));
    const size_t n = renderBlock(from, static_cast<size_t>(written_ - from));
    device_->write(pcm_.get(), n, from - streamBase_);
    written_ = streamBase_ + device_->written();
    ++rewrites_;
}

void AudioOutput::fill(uint64_t heard) {
    size_t n = device_->wanted();
    const uint64_t queued = written_ - std::min(written_, heard);
    if (n < kMinWrite && queued > kLowWater)
        return;
    if (queued > kLowWater)
        n = mixer_.streamsReady(written_, n);
    if (n == 0)
        return;
    n = renderBlock(written_, n);
    device_->write(pcm_.get(), n, written_ - streamBase_);
    written_ = streamBase_ + device_->written();
}

void AudioOutput::renderSilently(uint64_t until) {
    // After a long pause nothing but the last stretch is worth rendering.
    written_ = std::max(written_, until - std::min<uint64_t>(until, kMaxQueueFrames));
    while (written_ < until) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(until - written_, kBlockFrames));
        mixer_.renderAt(mix_.data(), written_, n);
        written_ += n;
    }
}
