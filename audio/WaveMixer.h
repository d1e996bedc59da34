#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

#include "audio/DSound.h"
#include "audio/Wave.h"
#include "core/Exception.h"

// A refused device call; the message is the text of its result code.
class EWaveMixer : public Exception {
public:
    explicit EWaveMixer(HRESULT code) : Exception(DSErrorText(code)), code_(code) {}
    const char* className() const override { return "EWaveMixer"; }
    HRESULT code() const { return code_; }

private:
    HRESULT code_;
};

// The device's capabilities as last read through TWaveMixer::SoundCaps().
class TSoundCaps {
public:
    bool ContinuousRate() const { return caps_.dwFlags & DSCAPS_CONTINUOUSRATE; }
    bool EmulDriver() const { return caps_.dwFlags & DSCAPS_EMULDRIVER; }
    bool Certified() const { return caps_.dwFlags & DSCAPS_CERTIFIED; }
    bool Primary16Bit() const { return caps_.dwFlags & DSCAPS_PRIMARY16BIT; }
    bool Primary8Bit() const { return caps_.dwFlags & DSCAPS_PRIMARY8BIT; }
    bool PrimaryMono() const { return caps_.dwFlags & DSCAPS_PRIMARYMONO; }
    bool PrimaryStereo() const { return caps_.dwFlags & DSCAPS_PRIMARYSTEREO; }
    bool Secondary16Bit() const { return caps_.dwFlags & DSCAPS_SECONDARY16BIT; }
    bool Secondary8Bit() const { return caps_.dwFlags & DSCAPS_SECONDARY8BIT; }
    bool SecondaryMono() const { return caps_.dwFlags & DSCAPS_SECONDARYMONO; }
    bool SecondaryStereo() const { return caps_.dwFlags & DSCAPS_SECONDARYSTEREO; }
    uint32_t MinSecondarySampleRate() const { return caps_.dwMinSecondarySampleRate; }
    uint32_t MaxSecondarySampleRate() const { return caps_.dwMaxSecondarySampleRate; }
    uint32_t PrimaryBuffers() const { return caps_.dwPrimaryBuffers; }
    uint32_t MaxHWMixingAllBuffers() const { return caps_.dwMaxHwMixingAllBuffers; }
    uint32_t MaxHWMixingStaticBuffers() const { return caps_.dwMaxHwMixingStaticBuffers; }
    uint32_t MaxHWMixingStreamingBuffers() const { return caps_.dwMaxHwMixingStreamingBuffers; }
    uint32_t FreeHWMixingAllBuffers() const { return caps_.dwFreeHwMixingAllBuffers; }
    uint32_t FreeHWMixingStaticBuffers() const { return caps_.dwFreeHwMixingStaticBuffers; }
    uint32_t FreeHWMixingStreamingBuffers() const { return caps_.dwFreeHwMixingStreamingBuffers; }
    uint32_t MaxHW3DAllBuffers() const { return caps_.dwMaxHw3DAllBuffers; }
    uint32_t MaxHW3DStaticBuffers() const { return caps_.dwMaxHw3DStaticBuffers; }
    uint32_t MaxHW3DStreamingBuffers() const { return caps_.dwMaxHw3DStreamingBuffers; }
    uint32_t FreeHW3DAllBuffers() const { return caps_.dwFreeHw3DAllBuffers; }
    uint32_t FreeHW3DStaticBuffers() const { return caps_.dwFreeHw3DStaticBuffers; }
    uint32_t FreeHW3DStreamingBuffers() const { return caps_.dwFreeHw3DStreamingBuffers; }
    uint32_t TotalHWMemBytes() const { return caps_.dwTotalHwMemBytes; }
    uint32_t FreeHWMemBytes() const { return caps_.dwFreeHwMemBytes; }
    uint32_t MaxContigFreeHWMemBytes() const { return caps_.dwMaxContigFreeHwMemBytes; }
    uint32_t UnlockTransferRateHWBuffers() const { return caps_.dwUnlockTransferRateHwBuffers; }
    uint32_t PlayCPUOverheadSWBuffers() const { return caps_.dwPlayCpuOverheadSwBuffers; }

private:
    friend class TWaveMixer;
    DSCAPS caps_{};
};

// Owns the program's device object: made when the form has been loaded, with
// its cooperative level and, optionally, the primary buffer's format.
class TWaveMixer : public QObject {
    Q_OBJECT
public:
    enum TCooperativeLevel { clNormal, clPriority, clExclusive, clWritePrimary };
    Q_ENUM(TCooperativeLevel)
    enum TSpeakerConfig { spkHeadphone, spkMono, spkQuad, spkStereo, spkSurround };
    Q_ENUM(TSpeakerConfig)

private:
    Q_PROPERTY(TCooperativeLevel CooperativeLevel READ CooperativeLevel WRITE setCooperativeLevel)
    Q_PROPERTY(bool DirectSoundLoaded READ DirectSoundLoaded WRITE setDirectSoundLoaded)
    Q_PROPERTY(bool LoadDirectSoundAtDesignTime READ LoadDirectSoundAtDesignTime WRITE
                   setLoadDirectSoundAtDesignTime)
    Q_PROPERTY(TWave* PrimaryBufferCharacteristics READ PrimaryBufferCharacteristics WRITE
                   setPrimaryBufferCharacteristics)
    Q_PROPERTY(
        TSpeakerConfig SpeakerConfiguration READ SpeakerConfiguration WRITE setSpeakerConfiguration)

public:
    explicit TWaveMixer(QObject* owner = nullptr);
    ~TWaveMixer() override;

    // Null while no device object exists. Safe from any thread.
    DirectSoundPtr DeviceObject() const;
    DirectSoundBufferPtr PrimaryBuffer() const;

    TCooperativeLevel CooperativeLevel() const { return cooperativeLevel_; }
    // Takes effect at the next LoadDirectSound(); clNormal drops the primary
    // buffer's format source.
    void setCooperativeLevel(TCooperativeLevel level);
    bool DirectSoundLoaded() const { return DeviceObject() != nullptr; }
    void setDirectSoundLoaded(bool value) { spareFlag_ = value; }
    bool LoadDirectSoundAtDesignTime() const { return loadAtDesignTime_; }
    // True loads the device object now, False releases it.
    void setLoadDirectSoundAtDesignTime(bool value);
    TWave* PrimaryBufferCharacteristics() const { return primaryBufferCharacteristics_; }
    void setPrimaryBufferCharacteristics(TWave* wave);
    // Refreshed from the device first, when there is one.
    const TSoundCaps& SoundCaps();
    TSpeakerConfig SpeakerConfiguration();
    void setSpeakerConfiguration(TSpeakerConfig config);

    // The form has been loaded: make the device object.
    void Loaded();
    // (Re)creates the device object. A failed creation is shown in a system
    // message box; a refused level or primary format raises EWaveMixer.
    void LoadDirectSound();

private:
    DirectSoundPtr deviceObject_;
    TSoundCaps soundCaps_;
    bool spareFlag_ = false;
    TSpeakerConfig speakerConfiguration_ = spkHeadphone;
    bool loadAtDesignTime_ = false;
    TCooperativeLevel cooperativeLevel_ = clNormal;
    QPointer<TWave> primaryBufferCharacteristics_;
    DirectSoundBufferPtr primaryBuffer_;
};

// Attenuation in hundredths of a dB (-10000..0) and pan (-10000..10000).
using TVolume = int16_t;
using TPanning = int16_t;

// A wave that plays through a buffer of the mixer's device object, made on
// first use (EnsureBuffer), or through a duplicate of another layer's buffer
// (CloneBuffer). Without a buffer the play operations fall back to the
// system sound player.
//
// Controls come from the main thread and the scheduler thread at once: every
// operation runs under one engine-wide lock (never taken by the render thread).
class TSoundBuffer : public TWave {
    Q_OBJECT
    Q_PROPERTY(TSoundBuffer* CloneBuffer READ CloneBuffer WRITE setCloneBuffer)
    Q_PROPERTY(int32_t FrequencyPct READ FrequencyPct WRITE setFrequencyPct)
    Q_PROPERTY(bool MuteOnDeactivate READ MuteOnDeactivate WRITE setMuteOnDeactivate)
    Q_PROPERTY(int16_t Panning READ Panning WRITE setPanning)
    Q_PROPERTY(uint32_t Position READ Position WRITE setPosition)
    Q_PROPERTY(int16_t Volume READ Volume WRITE setVolume)
    Q_PROPERTY(TWaveMixer* WaveMixer READ WaveMixer WRITE setWaveMixer)

public:
    explicit TSoundBuffer(QObject* owner = nullptr);
    ~TSoundBuffer() override;

    TSoundBuffer* CloneBuffer() const;
    // Refuses this component itself and any value that would close a cycle.
    void setCloneBuffer(TSoundBuffer* source);
    int32_t FrequencyPct() const;
    void setFrequencyPct(int32_t percent);
    bool MuteOnDeactivate() const;
    void setMuteOnDeactivate(bool value);
    TPanning Panning() const;
    void setPanning(TPanning pan);
    uint32_t Position();
    void setPosition(uint32_t bytes);
    TVolume Volume() const;
    void setVolume(TVolume volume);
    TWaveMixer* WaveMixer() const;
    void setWaveMixer(TWaveMixer* mixer);

    void setHasWaveData(bool value) override;
    void LoadFromFile(const QString& fileName) override;
    void LoadFromResource(const QString& resourceName) override;
    void PlayLooped() override;
    void Play() override;
    // Plays one take of the sound once (TakeAt), as Play plays the whole
    // sound, at `rate` times the frequency and `levelDb` dB off the volume;
    // Volume and FrequencyPct keep their values. Without a buffer, or where
    // the device cannot play a part, the whole sound plays as Play plays it.
    void PlayTake(size_t take, double rate, double levelDb);

    void EnsureBuffer();
    bool IsPlaying();
    void Stop();

    DirectSoundBufferPtr BufferObject() const;
    DSBUFFERDESC BufferDesc() const;

private:
    // Stops the buffer and has `start` play it; waits when Synchronous.
    void playOnce(const std::function<void()>& start);
    // The buffer from its start, once.
    void playWhole();

    DirectSoundBufferPtr bufferObject_;
    QPointer<TSoundBuffer> cloneBuffer_;
    QPointer<TWaveMixer> waveMixer_;
    TPanning panning_ = 0;
    TVolume volume_ = -1000;
    DSBUFFERDESC bufferDesc_{};
    int32_t frequencyPct_ = 100;
    bool muteOnDeactivate_ = true;
};
