#include "audio/SoftSoundBuffer.h"

#include "audio/AudioOutput.h"
#include "audio/WaveFormat.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace softds {
namespace {

mixer::PcmLayout layoutOf(const WAVEFORMATEX& f) {
    return {f.nChannels, f.wBitsPerSample, f.nBlockAlign};
}

mixer::Mixer& theMixer() {
    return AudioOutput::instance().mixer();
}

using Guard = std::lock_guard<std::mutex>;

std::shared_ptr<const mixer::SampleMemory> memoryOver(std::shared_ptr<const void> owner,
                                                      const uint8_t* data, uint32_t bytes,
                                                      mixer::PcmLayout layout) {
    auto memory = std::make_shared<mixer::SampleMemory>();
    memory->owner = std::move(owner);
    memory->data = data;
    memory->bytes = bytes;
    memory->layout = layout;
    return memory;
}

}  // namespace

HRESULT checkFormat(const WAVEFORMATEX& format) {
    if (format.wFormatTag != WAVE_FORMAT_PCM || !layoutOf(format).valid() ||
        format.nSamplesPerSec < DSBFREQUENCY_MIN || format.nSamplesPerSec > DSBFREQUENCY_MAX)
        return DSERR_BADFORMAT;
    return DS_OK;
}

struct SharedSamples {
    std::mutex mutex;  // taken before any of its buffers' own
    std::vector<SecondaryBuffer*> users;
    std::shared_ptr<std::vector<uint8_t>> bytes;  // null while the samples are borrowed
    std::shared_ptr<const mixer::SampleMemory> memory;
    std::shared_ptr<std::vector<uint8_t>> staging;  // a Lock's copy while one of them sounds
};

namespace {

std::shared_ptr<SharedSamples> ownSamples(const WAVEFORMATEX& format, uint32_t bytes) {
    auto s = std::make_shared<SharedSamples>();
    s->bytes = std::make_shared<std::vector<uint8_t>>(
        bytes, static_cast<uint8_t>(format.wBitsPerSample == 8 ? 0x80 : 0));
    s->memory = memoryOver(s->bytes, s->bytes->data(), bytes, layoutOf(format));
    return s;
}

std::shared_ptr<SharedSamples> borrowedSamples(const WAVEFORMATEX& format,
                                               std::shared_ptr<const void> owner,
                                               const uint8_t* samples, uint32_t bytes) {
    auto s = std::make_shared<SharedSamples>();
    s->memory = memoryOver(std::move(owner), samples, bytes, layoutOf(format));
    return s;
}

bool inMemory(const std::vector<uint8_t>& memory, const void* p, uint32_t bytes) {
    const auto* at = static_cast<const uint8_t*>(p);
    const uint8_t* begin = memory.data();
    const uint8_t* end = begin + memory.size();
    return at >= begin && at <= end && bytes <= static_cast<size_t>(end - at);
}

}  // namespace

SecondaryBuffer::SecondaryBuffer(const WAVEFORMATEX& format, uint32_t bytes)
    : SecondaryBuffer(format, ownSamples(format, bytes)) {}

SecondaryBuffer::SecondaryBuffer(const WAVEFORMATEX& format, std::shared_ptr<const void> owner,
                                 const uint8_t* samples, uint32_t bytes)
    : SecondaryBuffer(format, borrowedSamples(format, std::move(owner), samples, bytes)) {}

SecondaryBuffer::SecondaryBuffer(const WAVEFORMATEX& format, std::shared_ptr<SharedSamples> samples)
    : size_(samples->memory->bytes),
      ownRate_(format.nSamplesPerSec),
      samples_(std::move(samples)),
      memory_(samples_->memory),
      frequency_(format.nSamplesPerSec) {
    const Guard shared(samples_->mutex);
    samples_->users.push_back(this);
    registerVoice();
}

SecondaryBuffer::SecondaryBuffer(SecondaryBuffer& original)
    : IDirectSoundBuffer(),
      size_(original.size_),
      ownRate_(original.ownRate_),
      samples_(original.samples_) {
    const Guard shared(samples_->mutex);
    ownMemory();
    {
        const Guard guard(original.mutex_);
        volume_ = original.volume_;
        pan_ = original.pan_;
        frequency_ = original.frequency_;
    }
    memory_ = samples_->memory;
    samples_->users.push_back(this);
    registerVoice();
}

SecondaryBuffer::~SecondaryBuffer() {
    {
        const Guard shared(samples_->mutex);
        std::erase(samples_->users, this);
    }
    theMixer().removeVoice(voice_);
}

void SecondaryBuffer::registerVoice() {
    const Guard guard(mutex_);
    setStep(segment_);
    setGains();
    segment_.start = theMixer().changeFrame();
    voice_ = theMixer().addVoice(memory_, segment_);
}

void SecondaryBuffer::publish(std::shared_ptr<std::vector<uint8_t>> bytes) {
    samples_->memory = memoryOver(bytes, bytes->data(), size_, samples_->memory->layout);
    samples_->bytes = std::move(bytes);
    for (SecondaryBuffer* user : samples_->users)
        user->moveTo(samples_->memory);
}

void SecondaryBuffer::ownMemory() {
    if (samples_->bytes)
        return;
    const uint8_t* data = samples_->memory->data;
    publish(std::make_shared<std::vector<uint8_t>>(data, data + size_));
}

bool SecondaryBuffer::anySounds() {
    return std::any_of(samples_->users.begin(), samples_->users.end(),
                       [](SecondaryBuffer* user) { return user->sounds(); });
}

void SecondaryBuffer::moveTo(std::shared_ptr<const mixer::SampleMemory> memory) {
    const Guard guard(mutex_);
    segment_ = changing();
    theMixer().removeVoice(voice_);
    memory_ = std::move(memory);
    voice_ = theMixer().addVoice(memory_, segment_);
}

bool SecondaryBuffer::sounds() {
    const Guard guard(mutex_);
    return changing().playing || heard().playing;
}

void SecondaryBuffer::setGains() {
    const mixer::Gains g = mixer::gainsFor(volume_, pan_);
    segment_.gainLeft = static_cast<float>(g.left * playGain_);
    segment_.gainRight = static_cast<float>(g.right * playGain_);
}

// At the own rate and a whole play, exactly one source frame per output frame.
void SecondaryBuffer::setStep(mixer::Segment& next) const {
    next.step = mixer::stepFor(frequency_);
    if (playRate_ != 1)
        next.step = static_cast<uint64_t>(std::llround(static_cast<double>(next.step) * playRate_));
    // Back at the own rate, the voice plays its samples as they are again.
    if (next.step == mixer::kUnit)
        next.position &= ~(mixer::kUnit - 1);
}

mixer::Segment SecondaryBuffer::changing() const {
    const uint64_t frame = theMixer().changeFrame();
    return segment_.at(std::max(frame, segment_.start), memory_->frames());
}

mixer::Segment SecondaryBuffer::heard() const {
    const uint64_t frame = AudioOutput::instance().heardFrame();
    return segment_.at(std::max(frame, segment_.start), memory_->frames());
}

// Under mutex_. A voice that neither plays nor starts to is not heard: its
// new course goes to the mixer when it starts.
void SecondaryBuffer::change(const mixer::Segment& next, bool wasPlaying) {
    segment_ = next;
    if (wasPlaying || next.playing)
        theMixer().setVoice(voice_, next, !wasPlaying);
}

HRESULT SecondaryBuffer::GetStatus(uint32_t* status) {
    if (!status)
        return DSERR_INVALIDPARAM;
    const Guard guard(mutex_);
    const mixer::Segment now = heard();
    *status = now.playing ? DSBSTATUS_PLAYING | (now.looping ? DSBSTATUS_LOOPING : 0) : 0;
    return DS_OK;
}

HRESULT SecondaryBuffer::Lock(uint32_t offset, uint32_t bytes, void** audio1, uint32_t* audioBytes1,
                              void** audio2, uint32_t* audioBytes2, uint32_t flags) {
    const uint32_t size = size_;
    if (flags & DSBLOCK_FROMWRITECURSOR) {
        uint32_t play = 0;
        GetCurrentPosition(&play, &offset);
    }
    if (flags & DSBLOCK_ENTIREBUFFER)
        bytes = size;
    if (!audio1 || !audioBytes1 || offset >= size || bytes == 0 || bytes > size)
        return DSERR_INVALIDPARAM;
    uint8_t* memory = nullptr;
    {
        const Guard shared(samples_->mutex);
        ownMemory();
        if (!samples_->staging && anySounds())
            samples_->staging = std::make_shared<std::vector<uint8_t>>(*samples_->bytes);
        memory = (samples_->staging ? samples_->staging : samples_->bytes)->data();
    }
    *audio1 = memory + offset;
    *audioBytes1 = std::min(bytes, size - offset);
    const uint32_t rest = bytes - *audioBytes1;
    if (audio2)
        *audio2 = rest ? memory : nullptr;
    if (audioBytes2)
        *audioBytes2 = audio2 ? rest : 0;
    return DS_OK;
}

HRESULT SecondaryBuffer::Unlock(void* audio1, uint32_t audioBytes1, void* audio2,
                                uint32_t audioBytes2) {
    const Guard shared(samples_->mutex);
    const auto& written = samples_->staging ? samples_->staging : samples_->bytes;
    if (!written || !audio1 || !inMemory(*written, audio1, audioBytes1) ||
        (audio2 && !inMemory(*written, audio2, audioBytes2)))
        return DSERR_INVALIDPARAM;
    if (samples_->staging) {
        publish(std::exchange(samples_->staging, nullptr));
        return DS_OK;
    }
    // Written in place while none sounded: one started since hears it from now.
    for (SecondaryBuffer* user : samples_->users) {
        const Guard guard(user->mutex_);
        const mixer::Segment next = user->changing();
        if (next.playing)
            user->change(next, true);
    }
    return DS_OK;
}

// Under mutex_.
void SecondaryBuffer::start(mixer::Segment next, bool looping) {
    const bool wasPlaying = next.playing;
    next.playing = true;
    next.looping = looping;
    setStep(next);
    next.gainLeft = segment_.gainLeft;
    next.gainRight = segment_.gainRight;
    change(next, wasPlaying);
}

HRESULT SecondaryBuffer::Play(uint32_t reserved, uint32_t priority, uint32_t flags) {
    if (reserved != 0 || priority != 0)
        return DSERR_INVALIDPARAM;
    {
        const Guard guard(mutex_);
        mixer::Segment next = changing();
        // A part that was playing gives way to the whole buffer as it is set.
        playRate_ = playGain_ = 1;
        setGains();
        next.from = 0;
        next.end = UINT64_MAX;
        start(next, (flags & DSBPLAY_LOOPING) != 0);
    }
    AudioOutput::instance().wake();
    return DS_OK;
}

HRESULT SecondaryBuffer::PlayPart(uint32_t from, uint32_t to, double rate, double gain) {
    if (from >= to || to > size_ || !(gain >= 0))
        return DSERR_INVALIDPARAM;
    {
        const Guard guard(mutex_);
        const double frequency = frequency_ * rate;
        if (!(frequency >= DSBFREQUENCY_MIN && frequency <= DSBFREQUENCY_MAX))
            return DSERR_INVALIDPARAM;
        const uint32_t align = memory_->layout.blockAlign;
        playRate_ = rate;
        playGain_ = gain;
        setGains();
        mixer::Segment next = changing();
        next.from = from / align;
        next.end = to / align;
        next.position = next.from << 32;
        start(next, false);
    }
    AudioOutput::instance().wake();
    return DS_OK;
}

// A stop on purpose is not heard out, unlike a sound that ends by itself: the
// output drops what it has queued of it.
HRESULT SecondaryBuffer::Stop() {
    const Guard guard(mutex_);
    mixer::Segment next = changing();
    const bool wasPlaying = next.playing;
    next.playing = false;
    change(next, wasPlaying);
    return DS_OK;
}

HRESULT SecondaryBuffer::SetCurrentPosition(uint32_t newPosition) {
    if (newPosition > size_)
        return DSERR_INVALIDPARAM;
    const Guard guard(mutex_);
    mixer::Segment next = changing();
    next.position = uint64_t{newPosition / memory_->layout.blockAlign} << 32;
    change(next, next.playing);
    return DS_OK;
}

HRESULT SecondaryBuffer::GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor) {
    uint32_t bytes = 0;
    {
        const Guard guard(mutex_);
        bytes = static_cast<uint32_t>((heard().position >> 32) * memory_->layout.blockAlign);
    }
    if (playCursor)
        *playCursor = bytes;
    if (writeCursor)
        *writeCursor = bytes;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetVolume(int32_t volume) {
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    const Guard guard(mutex_);
    volume_ = volume;
    segment_ = changing();
    setGains();
    change(segment_, segment_.playing);
    return DS_OK;
}

HRESULT SecondaryBuffer::GetVolume(int32_t* volume) {
    if (!volume)
        return DSERR_INVALIDPARAM;
    const Guard guard(mutex_);
    *volume = volume_;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetPan(int32_t pan) {
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT)
        return DSERR_INVALIDPARAM;
    const Guard guard(mutex_);
    pan_ = pan;
    segment_ = changing();
    setGains();
    change(segment_, segment_.playing);
    return DS_OK;
}

HRESULT SecondaryBuffer::GetPan(int32_t* pan) {
    if (!pan)
        return DSERR_INVALIDPARAM;
    const Guard guard(mutex_);
    *pan = pan_;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetFrequency(uint32_t frequency) {
    if (frequency == DSBFREQUENCY_ORIGINAL)
        frequency = ownRate_;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)
        return DSERR_INVALIDPARAM;
    const Guard guard(mutex_);
    frequency_ = frequency;
    mixer::Segment next = changing();
    setStep(next);
    change(next, next.playing);
    return DS_OK;
}

HRESULT SecondaryBuffer::GetFrequency(uint32_t* frequency) {
    if (!frequency)
        return DSERR_INVALIDPARAM;
    const Guard guard(mutex_);
    *frequency = frequency_;
    return DS_OK;
}

HRESULT PrimaryBuffer::GetStatus(uint32_t* status) {
    if (!status)
        return DSERR_INVALIDPARAM;
    *status = AudioOutput::instance().sounding() ? DSBSTATUS_PLAYING | DSBSTATUS_LOOPING : 0;
    return DS_OK;
}

HRESULT PrimaryBuffer::GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor) {
    if (playCursor)
        *playCursor = 0;
    if (writeCursor)
        *writeCursor = 0;
    return DS_OK;
}

HRESULT PrimaryBuffer::SetVolume(int32_t volume) {
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    volume_ = volume;
    return DS_OK;
}

HRESULT PrimaryBuffer::GetVolume(int32_t* volume) {
    if (!volume)
        return DSERR_INVALIDPARAM;
    *volume = volume_;
    return DS_OK;
}

HRESULT PrimaryBuffer::SetPan(int32_t pan) {
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT)
        return DSERR_INVALIDPARAM;
    pan_ = pan;
    return DS_OK;
}

HRESULT PrimaryBuffer::GetPan(int32_t* pan) {
    if (!pan)
        return DSERR_INVALIDPARAM;
    *pan = pan_;
    return DS_OK;
}

HRESULT PrimaryBuffer::SetFormat(const WAVEFORMATEX* format) {
    if (!format)
        return DSERR_INVALIDPARAM;
    if (*level_ < DSSCL_PRIORITY)
        return DSERR_PRIOLEVELNEEDED;
    return checkFormat(*format);
}

}  // namespace softds
