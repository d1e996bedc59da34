#include "audio/Mixer.h"

#include <algorithm>

namespace mixer {

// The ramp's last frame is at the target.
float MasterSegment::at(uint64_t frame) const {
    if (frame < start)
        return from;
    const uint64_t reached = frame - start + 1;
    if (reached >= ramp)
        return to;
    return from + (to - from) * static_cast<float>(reached) / static_cast<float>(ramp);
}

Mixer::Mixer(std::function<uint64_t()> changeFrame, std::function<void()> notify)
    : changeFrame_(std::move(changeFrame)),
      notify_(std::move(notify)),
      voiceOwners_(kMaxVoices),
      voices_(kMaxVoices) {
    freeVoices_.reserve(kMaxVoices);
    for (VoiceId id = kMaxVoices; id > 0; --id)
        freeVoices_.push_back(id - 1);
}

uint64_t Mixer::changeFrame() const {
    return changeFrame_ ? changeFrame_() : position();
}

// Under control_. Never waits for the render side: a stalled or absent one
// leaves the changes in the overflow, in order.
void Mixer::push(const Command& command) {
    size_t moved = 0;
    while (moved < overflow_.size() && queue_.push(overflow_[moved]))
        ++moved;
    overflow_.erase(overflow_.begin(), overflow_.begin() + static_cast<ptrdiff_t>(moved));
    if (!overflow_.empty() || !queue_.push(command))
        overflow_.push_back(command);
    overflowing_.store(!overflow_.empty(), std::memory_order_release);
    ++pushed_;
    collectGarbage();
}

// Under control_: what the render side has let go of is freed here, on a
// control thread.
void Mixer::collectGarbage() {
    const uint64_t applied = applied_.load(std::memory_order_acquire);
    std::erase_if(garbage_, [applied](const auto& g) { return g.first <= applied; });
}

VoiceId Mixer::addVoice(std::shared_ptr<const SampleMemory> memory, const Segment& segment) {
    if (segment.step != kUnit)
        prepareResampling();
    VoiceId id = kNoVoice;
    {
        std::lock_guard guard(control_);
        if (freeVoices_.empty())
            return kNoVoice;
        id = freeVoices_.back();
        freeVoices_.pop_back();
        push({.kind = Kind::AddVoice, .id = id, .memory = memory.get(), .segment = segment});
        voiceOwners_[id] = std::move(memory);
    }
    if (segment.playing && notify_)
        notify_();
    return id;
}

void Mixer::setVoice(VoiceId id, const Segment& segment, bool starts) {
    if (id >= kMaxVoices)
        return;
    if (segment.step != kUnit)
        prepareResampling();
    {
        std::lock_guard guard(control_);
        push({.kind = Kind::SetVoice, .flag = starts, .id = id, .segment = segment});
    }
    if (notify_)
        notify_();
}

void Mixer::removeVoice(VoiceId id) {
    if (id >= kMaxVoices)
        return;
    {
        std::lock_guard guard(control_);
        push({.kind = Kind::RemoveVoice, .id = id, .at = changeFrame()});
        garbage_.emplace_back(pushed_, std::move(voiceOwners_[id]));
        freeVoices_.push_back(id);
    }
    if (notify_)
        notify_();
}

void Mixer::attach(std::shared_ptr<StreamSource> stream) {
    {
        std::lock_guard guard(control_);
        if (std::find(streamOwners_.begin(), streamOwners_.end(), stream) != streamOwners_.end())
            return;
        // A slot whose last stream still plays out is taken only when no other is free.
        size_t slot = kMaxStreams;
        for (size_t i = 0; i < kMaxStreams && slot == kMaxStreams; ++i)
            if (!streamOwners_[i] && !streamBusy_[i].load(std::memory_order_acquire))
                slot = i;
        for (size_t i = 0; i < kMaxStreams && slot == kMaxStreams; ++i)
            if (!streamOwners_[i])
                slot = i;
        if (slot == kMaxStreams)
            return;
        // A slot's history (5 MB) is made when it is first used, here, as the
        // render side neither allocates nor touches a slot before its first
        // attach; most runs never play music.
        if (streams_[slot].history.empty())
            streams_[slot].history.assign(2 * kStreamHistoryFrames, 0.0f);
        push({.kind = Kind::Attach,
              .id = static_cast<uint32_t>(slot),
              .at = changeFrame(),
              .stream = stream.get()});
        streamOwners_[slot] = std::move(stream);
    }
    if (notify_)
        notify_();
}

void Mixer::detach(const std::shared_ptr<StreamSource>& stream, bool cut) {
    {
        std::lock_guard guard(control_);
        const auto it = std::find(streamOwners_.begin(), streamOwners_.end(), stream);
        if (it == streamOwners_.end())
            return;
        push({.kind = Kind::Detach,
              .flag = cut,
              .id = static_cast<uint32_t>(it - streamOwners_.begin()),
              .at = changeFrame()});
        garbage_.emplace_back(pushed_, std::move(*it));
    }
    if (notify_)
        notify_();
}

void Mixer::setMasterGain(float gain, uint32_t rampFrames) {
    {
        std::lock_guard guard(control_);
        const uint64_t at = changeFrame();
        master_ = {at, master_.at(at), gain, rampFrames};
        push({.kind = Kind::Master, .master = master_});
    }
    if (notify_)
        notify_();
}

namespace {

// Puts `item` into a list sorted by start: it replaces what would start at
// or after it; the oldest goes when the list is full.
template <typename T, size_t N>
void insertSegment(std::array<T, N>& list, size_t& count, const T& item) {
    while (count > 0 && list[count - 1].start >= item.start)
        --count;
    if (count == N) {
        std::move(list.begin() + 1, list.end(), list.begin());
        --count;
    }
    list[count++] = item;
}

}  // namespace

uint64_t Mixer::apply(uint64_t floor) {
    uint64_t changed = kNever;
    applyQueued(floor, changed);
    if (overflowing_.load(std::memory_order_acquire))
        applyOverflow(floor, changed);
    return changed;
}

void Mixer::applyQueued(uint64_t floor, uint64_t& changed) {
    Command c;
    while (queue_.pop(c))
        applyCounted(c, floor, changed);
}

void Mixer::applyCounted(Command& c, uint64_t floor, uint64_t& changed) {
    changed = std::min(changed, applyOne(c, floor));
    applied_.fetch_add(1, std::memory_order_release);
}

// The overflow is taken only when no control thread holds the mutex; the
// queue is drained first, as it may have been refilled from the overflow
// meanwhile. Clearing keeps the vector's memory: nothing is freed here.
void Mixer::applyOverflow(uint64_t floor, uint64_t& changed) {
    std::unique_lock guard(control_, std::try_to_lock);
    if (!guard.owns_lock())
        return;
    applyQueued(floor, changed);
    for (Command& c : overflow_)
        applyCounted(c, floor, changed);
    overflow_.clear();
    overflowing_.store(false, std::memory_order_release);
}

uint64_t Mixer::applyOne(Command& c, uint64_t floor) {
    switch (c.kind) {
        case Kind::AddVoice: {
            VoiceSlot& v = voices_[c.id];
            v.memory = c.memory;
            v.segments[0] = c.segment;
            v.count = 1;
            return c.segment.playing ? c.segment.start : kNever;
        }
        case Kind::SetVoice: {
            VoiceSlot& v = voices_[c.id];
            if (c.flag && c.segment.start < floor)
                c.segment.start = floor;
            insertSegment(v.segments, v.count, c.segment);
            return c.segment.start;
        }
        case Kind::RemoveVoice: {
            VoiceSlot& v = voices_[c.id];
            const bool sounded = voiceSounding(v, c.at);
            v = VoiceSlot{};
            return sounded ? c.at : kNever;
        }
        case Kind::Attach: {
            StreamSlot& s = streams_[c.id];
            s.source = c.stream;
            s.attachAt = std::max(c.at, floor);
            s.cutAt = kNever;
            s.pulledUntil = s.attachAt;
            s.dataUntil = s.attachAt;
            streamBusy_[c.id].store(true, std::memory_order_release);
            return s.attachAt;
        }
        case Kind::Detach: {
            StreamSlot& s = streams_[c.id];
            if (c.flag) {
                s.cutAt = std::max(c.at, s.attachAt);
                s.dataUntil = std::min(s.dataUntil, s.cutAt);
            } else {
                // What it still holds is kept, to be played out.
                pull(s, kNever, kStreamHistoryFrames / 2);
            }
            s.source = nullptr;
            return c.flag ? s.cutAt : kNever;
        }
        case Kind::Master:
            insertSegment(masters_, masterCount_, c.master);
            return c.master.start;
    }
    return kNever;
}

void Mixer::renderVoice(const VoiceSlot& v, float* out, uint64_t frame, size_t count) const {
    const uint64_t end = frame + count;
    for (size_t i = 0; i < v.count; ++i) {
        const uint64_t from = std::max(frame, v.segments[i].start);
        const uint64_t to = i + 1 < v.count ? std::min(end, v.segments[i + 1].start) : end;
        if (from < to && v.segments[i].playing)
            mixSegment(v.segments[i], *v.memory, from, out + 2 * (from - frame),
                       static_cast<size_t>(to - from));
    }
}

// Takes frames from the stream into the history up to the output frame
// `until`, at most `limit`; what the stream can't supply yet stays silent.
void Mixer::pull(StreamSlot& s, uint64_t until, size_t limit) {
    if (!s.source)
        return;
    uint64_t wanted = until == kNever ? s.source->readable() : until - s.pulledUntil;
    wanted = std::min<uint64_t>(wanted, limit);
    for (uint64_t done = 0; done < wanted;) {
        const size_t at = static_cast<size_t>((s.pulledUntil + done) % kStreamHistoryFrames);
        const size_t run =
            static_cast<size_t>(std::min<uint64_t>(wanted - done, kStreamHistoryFrames - at));
        float* into = s.history.data() + 2 * at;
        const size_t got = s.source->take(into, run);
        std::fill(into + 2 * got, into + 2 * run, 0.0f);
        if (got > 0)
            s.dataUntil = s.pulledUntil + done + got;
        done += run;
    }
    s.pulledUntil += wanted;
}

void Mixer::renderStream(StreamSlot& s, float* out, uint64_t frame, size_t count) {
    const uint64_t from = std::max(frame, s.attachAt);
    const uint64_t to = std::min(frame + count, s.cutAt);
    if (from >= to)
        return;
    if (s.source && s.pulledUntil < to) {
        // A jump forward (a stream attached ahead of the rendering) is silence.
        if (s.pulledUntil < from) {
            for (uint64_t f = s.pulledUntil; f < from; ++f) {
                float* p = s.history.data() + 2 * (f % kStreamHistoryFrames);
                p[0] = p[1] = 0.0f;
            }
            s.pulledUntil = from;
        }
        pull(s, to, kStreamHistoryFrames);
    }
    const float gain = s.source ? s.source->gain() : s.lastGain;
    s.lastGain = gain;
    const uint64_t last = std::min(to, s.dataUntil);
    for (uint64_t f = from; f < last; ++f) {
        const float* p = s.history.data() + 2 * (f % kStreamHistoryFrames);
        float* o = out + 2 * (f - frame);
        o[0] += p[0] * gain;
        o[1] += p[1] * gain;
    }
}

void Mixer::applyMaster(float* out, uint64_t frame, size_t count) const {
    const uint64_t end = frame + count;
    for (size_t i = 0; i < masterCount_; ++i) {
        const MasterSegment& m = masters_[i];
        const uint64_t from = i == 0 ? frame : std::max(frame, m.start);
        const uint64_t to = i + 1 < masterCount_ ? std::min(end, masters_[i + 1].start) : end;
        if (from >= to || (m.to == 1.0f && m.at(from) == 1.0f))
            continue;
        for (uint64_t f = from; f < to; ++f) {
            const float g = m.at(f);
            out[2 * (f - frame)] *= g;
            out[2 * (f - frame) + 1] *= g;
        }
    }
}

void Mixer::renderAt(float* out, uint64_t frame, size_t count) {
    std::fill_n(out, 2 * count, 0.0f);
    for (const VoiceSlot& v : voices_)
        if (v.memory)
            renderVoice(v, out, frame, count);
    for (size_t i = 0; i < kMaxStreams; ++i) {
        StreamSlot& s = streams_[i];
        if (s.attachAt == kNever)
            continue;
        renderStream(s, out, frame, count);
        if (!s.source && frame >= s.dataUntil) {
            s.attachAt = kNever;
            streamBusy_[i].store(false, std::memory_order_release);
        }
    }
    applyMaster(out, frame, count);
}

bool Mixer::voiceSounding(const VoiceSlot& v, uint64_t frame) const {
    if (!v.memory)
        return false;
    for (size_t i = 0; i < v.count; ++i) {
        const Segment& s = v.segments[i];
        if (i + 1 < v.count && v.segments[i + 1].start <= frame)
            continue;
        if (s.playing && s.at(std::max(frame, s.start), v.memory->frames()).playing)
            return true;
    }
    return false;
}

bool Mixer::streamSounding(const StreamSlot& s, uint64_t frame) const {
    if (s.attachAt == kNever || frame >= s.cutAt)
        return false;
    return (s.source && !s.source->drained()) || s.dataUntil > frame;
}

bool Mixer::soundingFrom(uint64_t frame) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const VoiceSlot& v) { return voiceSounding(v, frame); }) ||
           std::any_of(streams_.begin(), streams_.end(),
                       [&](const StreamSlot& s) { return streamSounding(s, frame); });
}

size_t Mixer::streamsReady(uint64_t frame, size_t wanted) const {
    size_t ready = wanted;
    for (const StreamSlot& s : streams_) {
        if (!s.source || s.attachAt == kNever || s.cutAt <= frame || s.source->finished())
            continue;
        const uint64_t held = s.pulledUntil > frame ? s.pulledUntil - frame : 0;
        ready = std::min<uint64_t>(ready, held + s.source->readable());
    }
    return ready;
}

bool Mixer::render(float* out, size_t count) {
    const uint64_t frame = position();
    apply(frame);
    const bool sounding = soundingFrom(frame);
    renderAt(out, frame, count);
    position_.store(frame + count, std::memory_order_release);
    return sounding;
}

}  // namespace mixer
