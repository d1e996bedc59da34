#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "audio/EngineLock.h"
#include "audio/WaveMixer.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

}  // namespace

TSoundBuffer::TSoundBuffer(QObject* owner) : TWave(owner) {}

TSoundBuffer::~TSoundBuffer() {
    const Guard guard(engineLock());
    bufferObject_.reset();
}

DirectSoundBufferPtr TSoundBuffer::BufferObject() const {
    const Guard guard(engineLock());
    return bufferObject_;
}

DSBUFFERDESC TSoundBuffer::BufferDesc() const {
    const Guard guard(engineLock());
    return bufferDesc_;
}

TSoundBuffer* TSoundBuffer::CloneBuffer() const {
    const Guard guard(engineLock());
    return cloneBuffer_;
}

void TSoundBuffer::setCloneBuffer(TSoundBuffer* source) {
    const Guard guard(engineLock());
    if (source == this)
        throw Exception(
            QCoreApplication::translate("SoundBuffer", "Cannot assign self as parameter value"));
    // Any chain that leads back here would make EnsureBuffer run in a circle.
    for (TSoundBuffer* link = source; link; link = link->cloneBuffer_) {
        if (link->cloneBuffer_ == this)
            throw Exception(QCoreApplication::translate(
                "SoundBuffer", "Circular reference in assignment of CloneBuffer"));
    }
    cloneBuffer_ = source;
    if (!source)
        bufferObject_.reset();
}

int32_t TSoundBuffer::FrequencyPct() const {
    const Guard guard(engineLock());
    return frequencyPct_;
}

void TSoundBuffer::setFrequencyPct(int32_t percent) {
    const Guard guard(engineLock());
    frequencyPct_ = percent;
    EnsureBuffer();
    // A clone with no wave of its own has no rate to take a percentage of.
    if (!bufferObject_ || SamplesPerSecond() == 0)
        return;
    // Whole numbers throughout: in floating point 35 % of 44100 Hz came out
    // as 15434 Hz, which read back as 34.
    const int64_t rate = SamplesPerSecond();
    const int64_t wanted = rate * percent / 100;
    const auto frequency =
        static_cast<uint32_t>(std::clamp<int64_t>(wanted, DSBFREQUENCY_MIN, DSBFREQUENCY_MAX));
    // Unclamped, the value written reads back as written; clamped, the
    // percentage actually reached.
    if (frequency != wanted) {
        frequencyPct_ = static_cast<int32_t>(int64_t{frequency} * 100 / rate);
    }
    bufferObject_->SetFrequency(frequency);
}

bool TSoundBuffer::MuteOnDeactivate() const {
    const Guard guard(engineLock());
    return muteOnDeactivate_;
}

void TSoundBuffer::setMuteOnDeactivate(bool value) {
    const Guard guard(engineLock());
    muteOnDeactivate_ = value;
}

TPanning TSoundBuffer::Panning() const {
    const Guard guard(engineLock());
    return panning_;
}

void TSoundBuffer::setPanning(TPanning pan) {
    const Guard guard(engineLock());
    EnsureBuffer();
    panning_ = pan;
    if (bufferObject_)
        bufferObject_->SetPan(pan);
}

uint32_t TSoundBuffer::Position() {
    const Guard guard(engineLock());
    EnsureBuffer();
    if (!bufferObject_)
        return 0;
    uint32_t play = 0, write = 0;
    bufferObject_->GetCurrentPosition(&play, &write);
    return play;
}

void TSoundBuffer::setPosition(uint32_t bytes) {
    const Guard guard(engineLock());
    bytes = std::min(bytes, WaveSize());
    EnsureBuffer();
    if (bufferObject_)
        bufferObject_->SetCurrentPosition(bytes);
}

TVolume TSoundBuffer::Volume() const {
    const Guard guard(engineLock());
    return volume_;
}

void TSoundBuffer::setVolume(TVolume volume) {
    const Guard guard(engineLock());
    EnsureBuffer();
    volume_ = volume;
    if (bufferObject_)
        bufferObject_->SetVolume(volume);
}

TWaveMixer* TSoundBuffer::WaveMixer() const {
    const Guard guard(engineLock());
    return waveMixer_;
}

void TSoundBuffer::setWaveMixer(TWaveMixer* mixer) {
    const Guard guard(engineLock());
    waveMixer_ = mixer;
}

void TSoundBuffer::setHasWaveData(bool value) {
    const Guard guard(engineLock());
    if (!value)
        bufferObject_.reset();
    TWave::setHasWaveData(value);
}

void TSoundBuffer::LoadFromFile(const QString& fileName) {
    const Guard guard(engineLock());
    bufferObject_.reset();
    TWave::LoadFromFile(fileName);
}

void TSoundBuffer::LoadFromResource(const QString& resourceName) {
    const Guard guard(engineLock());
    bufferObject_.reset();
    TWave::LoadFromResource(resourceName);
}

void TSoundBuffer::EnsureBuffer() {
    const Guard guard(engineLock());
    const DirectSoundPtr device = waveMixer_ ? waveMixer_->DeviceObject() : nullptr;
    if (bufferObject_) {
        if (!device) {
            bufferObject_.reset();
        } else {
            uint32_t status = 0;
            bufferObject_->GetStatus(&status);
            if (status & DSBSTATUS_BUFFERLOST)
                bufferObject_->Restore();
        }
    }
    if (bufferObject_ || !device)
        return;
    if (cloneBuffer_) {
        cloneBuffer_->EnsureBuffer();
        if (!cloneBuffer_->bufferObject_)
            return;
        const HRESULT result =
            device->DuplicateSoundBuffer(cloneBuffer_->bufferObject_, &bufferObject_);
        if (result != DS_OK) {
            bufferObject_.reset();
            throw EWaveMixer(result);
        }
    } else {
        WAVEFORMATEX format{};
        GetWaveFormat(format);
        bufferDesc_ = DSBUFFERDESC{};
        bufferDesc_.dwSize = DSBUFFERDESC_SIZE;
        bufferDesc_.dwFlags =
            DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
        if (!muteOnDeactivate_)
            bufferDesc_.dwFlags |= DSBCAPS_GLOBALFOCUS;
        bufferDesc_.dwBufferBytes = WaveSize();
        bufferDesc_.lpwfxFormat = &format;
        // The buffer plays the samples where the wave holds them: a minute of
        // sound is not copied again.
        const HRESULT result =
            device->CreateSoundBufferOver(&bufferDesc_, WaveImage(), SampleData(), &bufferObject_);
        // The format lives on this stack frame only.
        bufferDesc_.lpwfxFormat = nullptr;
        if (result != DS_OK) {
            bufferObject_.reset();
            throw EWaveMixer(result);
        }
    }
    setVolume(volume_);
    setPanning(panning_);
}

bool TSoundBuffer::IsPlaying() {
    const Guard guard(engineLock());
    EnsureBuffer();
    if (!bufferObject_)
        return false;
    uint32_t status = 0;
    bufferObject_->GetStatus(&status);
    return status & DSBSTATUS_PLAYING;
}

void TSoundBuffer::Stop() {
    const Guard guard(engineLock());
    EnsureBuffer();
    if (bufferObject_)
        bufferObject_->Stop();
}

void TSoundBuffer::Play() {
    playOnce([this] { playWhole(); });
}

void TSoundBuffer::PlayTake(size_t take, double rate, double levelDb) {
    playOnce([&] {
        const Take part = TakeAt(take);
        const double gain = std::pow(10.0, levelDb / 20);
        if (bufferObject_->PlayPart(part.offset, part.offset + part.bytes, rate, gain) != DS_OK)
            playWhole();
    });
}

void TSoundBuffer::playWhole() {
    bufferObject_->SetCurrentPosition(0);
    bufferObject_->Play(0, 0, 0);
}

void TSoundBuffer::playOnce(const std::function<void()>& start) {
    {
        std::unique_lock guard(engineLock());
        EnsureBuffer();
        if (!bufferObject_) {
            // A synchronous fallback waits for the sound: not under the lock.
            guard.unlock();
            TWave::Play();
            return;
        }
        Stop();
        start();
        if (!Synchronous())
            return;
    }
    // Waiting keeps the window alive when it happens on the main thread.
    const bool mainThread = QCoreApplication::instance() &&
                            QThread::currentThread() == QCoreApplication::instance()->thread();
    while (IsPlaying()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (mainThread)
            QCoreApplication::processEvents();
    }
}

void TSoundBuffer::PlayLooped() {
    const Guard guard(engineLock());
    EnsureBuffer();
    if (bufferObject_)
        bufferObject_->Play(0, 0, DSBPLAY_LOOPING);
    else
        TWave::PlayLooped();
}
