#include "audio/SoftDirectSound.h"

#include "audio/AudioOutput.h"
#include "audio/SoftSoundBuffer.h"
#include "audio/WaveFormat.h"

#include <atomic>
#include <new>

namespace softds {
namespace {

constexpr uint32_t kMinBufferBytes = 4;
constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFF;

HRESULT checkSecondary(const DSBUFFERDESC& desc) {
    if (!desc.lpwfxFormat || desc.dwBufferBytes < kMinBufferBytes ||
        desc.dwBufferBytes > kMaxBufferBytes)
        return DSERR_INVALIDPARAM;
    return checkFormat(*desc.lpwfxFormat);
}

class Device : public IDirectSound {
public:
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, DirectSoundBufferPtr* buffer,
                              void* outer) override {
        if (outer)
            return DSERR_NOAGGREGATION;
        if (!desc || !buffer || desc->dwSize != DSBUFFERDESC_SIZE)
            return DSERR_INVALIDPARAM;
        buffer->reset();
        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            if (desc->dwBufferBytes != 0 || desc->lpwfxFormat)
                return DSERR_INVALIDPARAM;
            *buffer = std::make_shared<PrimaryBuffer>(level_);
            return DS_OK;
        }
        const HRESULT checked = checkSecondary(*desc);
        if (checked != DS_OK)
            return checked;
        try {
            *buffer = std::make_shared<SecondaryBuffer>(*desc->lpwfxFormat, desc->dwBufferBytes);
        } catch (const std::bad_alloc&) {
            return DSERR_OUTOFMEMORY;
        }
        return DS_OK;
    }

    HRESULT CreateSoundBufferOver(const DSBUFFERDESC* desc, std::shared_ptr<const void> owner,
                                  const uint8_t* samples, DirectSoundBufferPtr* buffer) override {
        if (!desc || !buffer || desc->dwSize != DSBUFFERDESC_SIZE)
            return DSERR_INVALIDPARAM;
        buffer->reset();
        if ((desc->dwFlags & DSBCAPS_PRIMARYBUFFER) || !samples || !owner)
            return DSERR_INVALIDPARAM;
        const HRESULT checked = checkSecondary(*desc);
        if (checked != DS_OK)
            return checked;
        *buffer = std::make_shared<SecondaryBuffer>(*desc->lpwfxFormat, std::move(owner), samples,
                                                    desc->dwBufferBytes);
        return DS_OK;
    }

    HRESULT GetCaps(DSCAPS* caps) override {
        if (!caps || caps->dwSize != DSCAPS_SIZE)
            return DSERR_INVALIDPARAM;
        *caps = DSCAPS{};
        caps->dwSize = DSCAPS_SIZE;
        caps->dwFlags = DSCAPS_PRIMARYMONO | DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY8BIT |
                        DSCAPS_PRIMARY16BIT | DSCAPS_CONTINUOUSRATE | DSCAPS_SECONDARYMONO |
                        DSCAPS_SECONDARYSTEREO | DSCAPS_SECONDARY8BIT | DSCAPS_SECONDARY16BIT;
        caps->dwMinSecondarySampleRate = DSBFREQUENCY_MIN;
        caps->dwMaxSecondarySampleRate = DSBFREQUENCY_MAX;
        caps->dwPrimaryBuffers = 1;
        return DS_OK;
    }

    HRESULT DuplicateSoundBuffer(const DirectSoundBufferPtr& original,
                                 DirectSoundBufferPtr* duplicate) override {
        if (!duplicate)
            return DSERR_INVALIDPARAM;
        duplicate->reset();
        if (!original)
            return DSERR_INVALIDPARAM;
        auto* source = dynamic_cast<SecondaryBuffer*>(original.get());
        if (!source)
            return DSERR_INVALIDCALL;
        *duplicate = std::make_shared<SecondaryBuffer>(*source);
        return DS_OK;
    }

    HRESULT SetCooperativeLevel(const void*, uint32_t level) override {
        if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY)
            return DSERR_INVALIDPARAM;
        *level_ = level;
        return DS_OK;
    }

    HRESULT GetSpeakerConfig(uint32_t* config) override {
        if (!config)
            return DSERR_INVALIDPARAM;
        *config = speakers_;
        return DS_OK;
    }

    HRESULT SetSpeakerConfig(uint32_t config) override {
        const uint32_t layout = config & 0xFF;
        if (layout < DSSPEAKER_HEADPHONE || layout > DSSPEAKER_SURROUND)
            return DSERR_INVALIDPARAM;
        speakers_ = config;
        return DS_OK;
    }

private:
    // Shared with the primary buffers: it decides whether they may take a format.
    std::shared_ptr<std::atomic<uint32_t>> level_ = std::make_shared<std::atomic<uint32_t>>(0);
    std::atomic<uint32_t> speakers_{DSSPEAKER_STEREO};
};

}  // namespace

HRESULT create(const GUID* device, DirectSoundPtr* object, void* outer) {
    if (!object)
        return DSERR_INVALIDPARAM;
    object->reset();
    if (outer)
        return DSERR_NOAGGREGATION;
    // Only the default output exists.
    if (device || !AudioOutput::instance().available())
        return DSERR_NODRIVER;
    *object = std::make_shared<Device>();
    return DS_OK;
}

HRESULT enumerate(DirectSoundEnumerateCallback callback, void* context) {
    if (!callback)
        return DSERR_INVALIDPARAM;
    callback(nullptr, "Primary Sound Driver", "", context);
    return DS_OK;
}

}  // namespace softds
