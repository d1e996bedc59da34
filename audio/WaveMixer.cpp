#include "audio/WaveMixer.h"

#include <QCoreApplication>

#include "audio/EngineLock.h"
#include "core/SystemMessage.h"

std::recursive_mutex& engineLock() {
    static std::recursive_mutex lock;
    return lock;
}

TWaveMixer::TWaveMixer(QObject* owner) : QObject(owner) {
    setSpeakerConfiguration(spkStereo);
}

TWaveMixer::~TWaveMixer() {
    const std::lock_guard guard(engineLock());
    primaryBuffer_.reset();
    deviceObject_.reset();
}

DirectSoundPtr TWaveMixer::DeviceObject() const {
    const std::lock_guard guard(engineLock());
    return deviceObject_;
}

DirectSoundBufferPtr TWaveMixer::PrimaryBuffer() const {
    const std::lock_guard guard(engineLock());
    return primaryBuffer_;
}

void TWaveMixer::setCooperativeLevel(TCooperativeLevel level) {
    cooperativeLevel_ = level;
    if (level == clNormal)
        primaryBufferCharacteristics_ = nullptr;
}

void TWaveMixer::setLoadDirectSoundAtDesignTime(bool value) {
    loadAtDesignTime_ = value;
    if (value) {
        LoadDirectSound();
    } else {
        const std::lock_guard guard(engineLock());
        deviceObject_.reset();
    }
}

void TWaveMixer::setPrimaryBufferCharacteristics(TWave* wave) {
    if (wave && cooperativeLevel_ == clNormal) {
        showSystemMessage(QCoreApplication::translate(
            "WaveMixer", "Cannot assign Primary Sound Buffer with CooperationLevel of clNormal"));
        return;
    }
    primaryBufferCharacteristics_ = wave;
}

const TSoundCaps& TWaveMixer::SoundCaps() {
    if (const DirectSoundPtr device = DeviceObject()) {
        DSCAPS caps{};
        caps.dwSize = DSCAPS_SIZE;
        device->GetCaps(&caps);
        soundCaps_.caps_ = caps;
    }
    return soundCaps_;
}

TWaveMixer::TSpeakerConfig TWaveMixer::SpeakerConfiguration() {
    if (const DirectSoundPtr device = DeviceObject()) {
        uint32_t config = 0;
        device->GetSpeakerConfig(&config);
        speakerConfiguration_ = static_cast<TSpeakerConfig>(static_cast<int>(config & 0xFF) - 1);
    }
    return speakerConfiguration_;
}

void TWaveMixer::setSpeakerConfiguration(TSpeakerConfig config) {
    if (config == speakerConfiguration_)
        return;
    speakerConfiguration_ = config;
    if (const DirectSoundPtr device = DeviceObject())
        device->SetSpeakerConfig(static_cast<uint32_t>(config) + 1);
}

void TWaveMixer::Loaded() {
    LoadDirectSound();
}

void TWaveMixer::LoadDirectSound() {
    std::unique_lock guard(engineLock());
    deviceObject_.reset();
    // Without the sound library there is no entry point: the mixer stays
    // unloaded, and the missing library has already been reported.
    if (!DirectSoundCreate)
        return;
    const HRESULT created = DirectSoundCreate(nullptr, &deviceObject_, nullptr);
    if (created != DS_OK) {
        deviceObject_.reset();
        guard.unlock();
        showSystemMessage(DSErrorText(created));
        return;
    }
    // There is no application window to tie the level to.
    HRESULT result = deviceObject_->SetCooperativeLevel(nullptr, cooperativeLevel_ + 1);
    if (result != DS_OK)
        throw EWaveMixer(result);
    if (!primaryBufferCharacteristics_)
        return;
    const DSBUFFERDESC desc{DSBUFFERDESC_SIZE, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
    result = deviceObject_->CreateSoundBuffer(&desc, &primaryBuffer_, nullptr);
    if (result != DS_OK)
        throw EWaveMixer(result);
    WAVEFORMATEX format{};
    primaryBufferCharacteristics_->GetWaveFormat(format);
    result = primaryBuffer_->SetFormat(&format);
    if (result != DS_OK)
        throw EWaveMixer(result);
}
