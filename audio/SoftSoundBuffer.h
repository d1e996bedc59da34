#pragma once

// The buffer objects of the software mixer. A secondary buffer is a mixer
// voice over its own PCM memory (shared with its duplicates); the primary
// buffer only checks the output format asked for: the output itself always
// runs at 44100 Hz stereo and converts.

#include "audio/DSound.h"
#include "audio/Mixer.h"
#include "audio/Voice.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace softds {

// DS_OK, or why the format can't be played.
HRESULT checkFormat(const WAVEFORMATEX& format);

// The samples a buffer and its duplicates play, and those that play them.
// Bytes a voice plays are never written: a Lock while one of them plays
// hands out a copy, which its Unlock puts in place for all of them.
struct SharedSamples;

class SecondaryBuffer : public IDirectSoundBuffer {
public:
    // Memory of its own, silent until written.
    SecondaryBuffer(const WAVEFORMATEX& format, uint32_t bytes);
    // Over `bytes` bytes at `samples`, kept alive by `owner`, played where they lie.
    SecondaryBuffer(const WAVEFORMATEX& format, std::shared_ptr<const void> owner,
                    const uint8_t* samples, uint32_t bytes);
    // A duplicate: the same memory, its own position, volume, pan and rate.
    // An original that plays borrowed samples takes a copy of its own first,
    // so that what a Lock writes into one is heard in both.
    explicit SecondaryBuffer(SecondaryBuffer& original);
    ~SecondaryBuffer() override;

    HRESULT GetStatus(uint32_t* status) override;
    HRESULT Restore() override { return DS_OK; }
    HRESULT Lock(uint32_t offset, uint32_t bytes, void** audio1, uint32_t* audioBytes1,
                 void** audio2, uint32_t* audioBytes2, uint32_t flags) override;
    // A write into a buffer that plays is a change like any other: heard
    // from the first frame a change can reach.
    HRESULT Unlock(void* audio1, uint32_t audioBytes1, void* audio2, uint32_t audioBytes2) override;
    HRESULT Play(uint32_t reserved, uint32_t priority, uint32_t flags) override;
    HRESULT Stop() override;
    HRESULT SetCurrentPosition(uint32_t newPosition) override;
    HRESULT GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor) override;
    HRESULT SetVolume(int32_t volume) override;
    HRESULT GetVolume(int32_t* volume) override;
    HRESULT SetPan(int32_t pan) override;
    HRESULT GetPan(int32_t* pan) override;
    HRESULT SetFrequency(uint32_t frequency) override;
    HRESULT GetFrequency(uint32_t* frequency) override;
    HRESULT SetFormat(const WAVEFORMATEX*) override { return DSERR_INVALIDCALL; }
    HRESULT PlayPart(uint32_t from, uint32_t to, double rate, double gain) override;

private:
    SecondaryBuffer(const WAVEFORMATEX& format, std::shared_ptr<SharedSamples> samples);
    void registerVoice();
    // Under the shared samples' mutex, as all below up to sounds().
    // Puts `bytes` in place for every buffer that shares them.
    void publish(std::shared_ptr<std::vector<uint8_t>> bytes);
    // Borrowed samples are copied into memory of the buffers' own.
    void ownMemory();
    bool anySounds();
    // The voice goes on over `memory` from the first frame a change can reach.
    void moveTo(std::shared_ptr<const mixer::SampleMemory> memory);
    bool sounds();
    // The voice as it will be from the first frame a change can reach.
    mixer::Segment changing() const;
    // The voice as the listener hears it now (or as the last change left it,
    // once that is made).
    mixer::Segment heard() const;
    // Sends the voice's new course to the mixer when it is heard.
    void change(const mixer::Segment& next, bool wasPlaying);
    void setGains();
    // The course's step at the frequency and the play's rate.
    void setStep(mixer::Segment& next) const;
    // Under mutex_: the voice starts to play `next`, once or looping.
    void start(mixer::Segment next, bool looping);

    uint32_t size_ = 0;
    uint32_t ownRate_ = 0;
    const std::shared_ptr<SharedSamples> samples_;
    mutable std::mutex mutex_;  // the fields below; taken after the samples' mutex
    std::shared_ptr<const mixer::SampleMemory> memory_;
    mixer::VoiceId voice_ = mixer::kNoVoice;
    mixer::Segment segment_;
    int32_t volume_ = 0;
    int32_t pan_ = 0;
    uint32_t frequency_ = 0;
    // Of the play under way: PlayPart's rate and gain, 1 for a whole play.
    double playRate_ = 1;
    double playGain_ = 1;
};

class PrimaryBuffer : public IDirectSoundBuffer {
public:
    explicit PrimaryBuffer(std::shared_ptr<const std::atomic<uint32_t>> cooperativeLevel)
        : level_(std::move(cooperativeLevel)) {}

    HRESULT GetStatus(uint32_t* status) override;
    HRESULT Restore() override { return DS_OK; }
    HRESULT Lock(uint32_t, uint32_t, void**, uint32_t*, void**, uint32_t*, uint32_t) override {
        return DSERR_PRIOLEVELNEEDED;
    }
    HRESULT Unlock(void*, uint32_t, void*, uint32_t) override { return DSERR_INVALIDCALL; }
    HRESULT Play(uint32_t, uint32_t, uint32_t) override { return DS_OK; }
    HRESULT Stop() override { return DS_OK; }
    HRESULT SetCurrentPosition(uint32_t) override { return DSERR_INVALIDCALL; }
    HRESULT GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor) override;
    HRESULT SetVolume(int32_t volume) override;
    HRESULT GetVolume(int32_t* volume) override;
    HRESULT SetPan(int32_t pan) override;
    HRESULT GetPan(int32_t* pan) override;
    HRESULT SetFrequency(uint32_t) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT GetFrequency(uint32_t*) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT SetFormat(const WAVEFORMATEX* format) override;

private:
    std::shared_ptr<const std::atomic<uint32_t>> level_;
    std::atomic<int32_t> volume_{0};
    std::atomic<int32_t> pan_{0};
};

}  // namespace softds
