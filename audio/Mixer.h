#pragma once

// The software mixer: every voice and stream of the process summed into
// interleaved stereo float frames at 44100 Hz, as a function of the output
// frame. Control threads queue their changes, each from the first frame it
// can still reach, through a lock-free queue; the render side (one thread at
// a time) applies them and can render any stretch it rendered before again,
// so that a change is heard at once while every other voice goes on sample
// for sample. The render side never waits on a lock and allocates nothing.

#include "audio/CommandQueue.h"
#include "audio/StreamSource.h"
#include "audio/Voice.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace mixer {

using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = UINT32_MAX;
inline constexpr uint64_t kNever = UINT64_MAX;

// The level of the whole mix from `start` on: a straight line from `from` to
// `to` over `ramp` frames.
struct MasterSegment {
    uint64_t start = 0;
    float from = 1;
    float to = 1;
    uint32_t ramp = 0;

    float at(uint64_t frame) const;
};

class Mixer {
public:
    static constexpr size_t kMaxVoices = 512;
    static constexpr size_t kMaxStreams = 4;
    static constexpr size_t kSegments = 8;
    // Stream sound kept for rendering again: more than the output ever queues.
    static constexpr size_t kStreamHistoryFrames = 4 * kOutputRate;

    // `changeFrame` gives the first output frame that a change made now can
    // still reach; without it the mixer is rendered by hand (render()) and a
    // change takes effect at the next frame it renders. `notify` runs after a
    // change has been queued.
    explicit Mixer(std::function<uint64_t()> changeFrame = {}, std::function<void()> notify = {});
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Control side, any thread.
    uint64_t changeFrame() const;
    // kNoVoice when every voice is taken.
    VoiceId addVoice(std::shared_ptr<const SampleMemory> memory, const Segment& segment);
    // `starts`: the voice starts to sound here; if the change comes too late
    // for its frame, the voice starts where it can from its first sample on
    // instead of its first samples being skipped.
    void setVoice(VoiceId id, const Segment& segment, bool starts = false);
    void removeVoice(VoiceId id);
    void attach(std::shared_ptr<StreamSource> stream);
    // `cut`: what the stream has queued is not heard from the change on;
    // otherwise it plays out.
    void detach(const std::shared_ptr<StreamSource>& stream, bool cut = true);
    // The level of the whole mix, for fades: moves in a straight line from
    // where it is to `gain` over `rampFrames` frames (at once for 0).
    void setMasterGain(float gain, uint32_t rampFrames = 0);

    // Render side, one thread at a time.
    // Applies the queued changes; one that would take effect before `floor`,
    // too late to be heard there, takes effect at `floor` if it starts a
    // sound. Returns the first frame the changes alter, or kNever.
    uint64_t apply(uint64_t floor = 0);
    // Frames [frame, frame + count): again the same, unless a change says otherwise.
    void renderAt(float* out, uint64_t frame, size_t count);
    // Whether anything plays at `frame` or later.
    bool soundingFrom(uint64_t frame) const;
    // How many of `wanted` frames from `frame` on the streams that play on
    // can supply now.
    size_t streamsReady(uint64_t frame, size_t wanted) const;

    // Rendered by hand: applies the changes and renders the next `count`
    // frames; returns whether anything played when the block began.
    bool render(float* out, size_t count);
    uint64_t position() const { return position_.load(std::memory_order_acquire); }
    // Rendered by hand from `frame` on.
    void seek(uint64_t frame) { position_.store(frame, std::memory_order_release); }

private:
    enum class Kind : uint8_t { AddVoice, SetVoice, RemoveVoice, Attach, Detach, Master };
    struct Command {
        Kind kind = Kind::SetVoice;
        bool flag = false;  // SetVoice: starts; Detach: cut
        uint32_t id = 0;
        uint64_t at = 0;
        const SampleMemory* memory = nullptr;
        StreamSource* stream = nullptr;
        Segment segment{};
        MasterSegment master{};
    };
    struct VoiceSlot {
        const SampleMemory* memory = nullptr;
        std::array<Segment, kSegments> segments{};
        size_t count = 0;
    };
    struct StreamSlot {
        StreamSource* source = nullptr;  // null once let go
        uint64_t attachAt = kNever;
        uint64_t cutAt = kNever;
        uint64_t pulledUntil = 0;
        uint64_t dataUntil = 0;
        float lastGain = 1;
        std::vector<float> history;
    };

    void push(const Command& command);
    void collectGarbage();
    void applyQueued(uint64_t floor, uint64_t& changed);
    void applyCounted(Command& c, uint64_t floor, uint64_t& changed);
    void applyOverflow(uint64_t floor, uint64_t& changed);
    uint64_t applyOne(Command& c, uint64_t floor);
    void renderVoice(const VoiceSlot& v, float* out, uint64_t frame, size_t count) const;
    void renderStream(StreamSlot& s, float* out, uint64_t frame, size_t count);
    void pull(StreamSlot& s, uint64_t until, size_t limit);
    void applyMaster(float* out, uint64_t frame, size_t count) const;
    bool voiceSounding(const VoiceSlot& v, uint64_t frame) const;
    bool streamSounding(const StreamSlot& s, uint64_t frame) const;

    std::function<uint64_t()> changeFrame_;
    std::function<void()> notify_;

    // Control side, under the mutex (the render side only tries it, for the
    // overflow).
    mutable std::mutex control_;
    std::vector<std::shared_ptr<const SampleMemory>> voiceOwners_;
    std::vector<VoiceId> freeVoices_;
    std::array<std::shared_ptr<StreamSource>, kMaxStreams> streamOwners_;
    std::vector<std::pair<uint64_t, std::shared_ptr<const void>>> garbage_;
    MasterSegment master_;
    uint64_t pushed_ = 0;
    // What did not fit into the queue, in order behind it: the render side
    // takes it when it finds the mutex free, a later change moves it into
    // the queue as room comes.
    std::vector<Command> overflow_;
    std::atomic<bool> overflowing_{false};

    CommandQueue<Command, 8192> queue_;
    std::atomic<uint64_t> applied_{0};
    std::array<std::atomic<bool>, kMaxStreams> streamBusy_{};

    // Render side (a stream slot's history is first made by attach).
    std::vector<VoiceSlot> voices_;
    std::array<StreamSlot, kMaxStreams> streams_;
    std::array<MasterSegment, kSegments> masters_{};
    size_t masterCount_ = 1;
    std::atomic<uint64_t> position_{0};
};

}  // namespace mixer
