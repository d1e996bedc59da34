#include "media/StreamFeeder.h"

#include "audio/RealtimePriority.h"
#include "audio/StreamSource.h"
#include "media/MusicDecoder.h"

#include <algorithm>
#include <vector>

namespace {
constexpr size_t kChunkFrames = 2048;
// A small part of the seconds the ring holds: it never runs dry while the
// thread sleeps.
constexpr int kPollMs = 100;
// Near the end the next file is queued behind this one in time.
constexpr int kEndPollMs = 10;
}  // namespace

StreamFeeder::StreamFeeder(MusicDecoder& decoder, std::shared_ptr<StreamSource> stream,
                           uint64_t startFrame, std::function<void(uint64_t)> nearlyDone)
    : decoder_(decoder),
      stream_(std::move(stream)),
      written_(startFrame),
      nearlyDone_(std::move(nearlyDone)),
      thread_([this] { run(); }) {}

StreamFeeder::~StreamFeeder() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool StreamFeeder::pause(int ms) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_.load(); });
}

void StreamFeeder::run() {
    // The render thread's priority: on a busy machine the music must not
    // fall behind the scene it plays over.
    realtime::raiseCallingThread();
    std::vector<float> chunk(2 * kChunkFrames);
    for (;;) {
        const size_t room = std::min(stream_->writable(), kChunkFrames);
        if (room < kChunkFrames / 2) {
            if (!pause(kPollMs)) {
                return;
            }
            continue;
        }
        const size_t got = decoder_.read(chunk.data(), room);
        for (size_t done = 0; done < got;) {
            done += stream_->write(chunk.data() + 2 * done, got - done);
            if (done < got && !pause(kPollMs)) {
                return;
            }
        }
        written_ += got;
        if (got < room) {
            break;
        }
        if (stop_) {
            return;
        }
    }
    while (stream_->framesPlayed() + kLeadFrames < written_) {
        if (!pause(kEndPollMs)) {
            return;
        }
    }
    nearlyDone_(written_);
}
