#pragma once

// The sound device and buffer interfaces of the program, with the result
// codes, constants and error texts of the classic DirectSound API, so that
// the mixer components keep their well-known vocabulary. Behind them sits the
// program's own software mixer on ALSA (loaded at run time), not DirectSound.

#include <QString>

#include <cstdint>
#include <memory>

struct WAVEFORMATEX;

using HRESULT = int32_t;

inline constexpr HRESULT hresult(uint32_t code) {
    return static_cast<HRESULT>(code);
}

inline constexpr HRESULT DS_OK = 0;
inline constexpr HRESULT DSERR_ALLOCATED = hresult(0x8878000A);
inline constexpr HRESULT DSERR_CONTROLUNAVAIL = hresult(0x8878001E);
inline constexpr HRESULT DSERR_INVALIDCALL = hresult(0x88780032);
inline constexpr HRESULT DSERR_PRIOLEVELNEEDED = hresult(0x88780046);
inline constexpr HRESULT DSERR_BADFORMAT = hresult(0x88780064);
inline constexpr HRESULT DSERR_NODRIVER = hresult(0x88780078);
inline constexpr HRESULT DSERR_ALREADYINITIALIZED = hresult(0x88780082);
inline constexpr HRESULT DSERR_BUFFERLOST = hresult(0x88780096);
inline constexpr HRESULT DSERR_OTHERAPPHASPRIO = hresult(0x887800A0);
inline constexpr HRESULT DSERR_UNINITIALIZED = hresult(0x887800AA);
inline constexpr HRESULT DSERR_UNSUPPORTED = hresult(0x80004001);
inline constexpr HRESULT DSERR_NOINTERFACE = hresult(0x80004002);
inline constexpr HRESULT DSERR_GENERIC = hresult(0x80004005);
inline constexpr HRESULT DSERR_NOAGGREGATION = hresult(0x80040110);
inline constexpr HRESULT DSERR_OUTOFMEMORY = hresult(0x8007000E);
inline constexpr HRESULT DSERR_INVALIDPARAM = hresult(0x80070057);

inline constexpr uint32_t DSSCL_NORMAL = 1;
inline constexpr uint32_t DSSCL_PRIORITY = 2;
inline constexpr uint32_t DSSCL_EXCLUSIVE = 3;
inline constexpr uint32_t DSSCL_WRITEPRIMARY = 4;

inline constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
inline constexpr uint32_t DSBCAPS_STATIC = 0x2;
inline constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
inline constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
inline constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
inline constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x8000;

inline constexpr uint32_t DSBPLAY_LOOPING = 1;

inline constexpr uint32_t DSBSTATUS_PLAYING = 1;
inline constexpr uint32_t DSBSTATUS_BUFFERLOST = 2;
inline constexpr uint32_t DSBSTATUS_LOOPING = 4;

inline constexpr uint32_t DSBLOCK_FROMWRITECURSOR = 1;
inline constexpr uint32_t DSBLOCK_ENTIREBUFFER = 2;

inline constexpr uint32_t DSSPEAKER_HEADPHONE = 1;
inline constexpr uint32_t DSSPEAKER_MONO = 2;
inline constexpr uint32_t DSSPEAKER_QUAD = 3;
inline constexpr uint32_t DSSPEAKER_STEREO = 4;
inline constexpr uint32_t DSSPEAKER_SURROUND = 5;

inline constexpr uint32_t DSBFREQUENCY_ORIGINAL = 0;
inline constexpr uint32_t DSBFREQUENCY_MIN = 100;
inline constexpr uint32_t DSBFREQUENCY_MAX = 100000;

inline constexpr int32_t DSBVOLUME_MIN = -10000;
inline constexpr int32_t DSBVOLUME_MAX = 0;
inline constexpr int32_t DSBPAN_LEFT = -10000;
inline constexpr int32_t DSBPAN_RIGHT = 10000;

inline constexpr uint32_t DSCAPS_PRIMARYMONO = 0x1;
inline constexpr uint32_t DSCAPS_PRIMARYSTEREO = 0x2;
inline constexpr uint32_t DSCAPS_PRIMARY8BIT = 0x4;
inline constexpr uint32_t DSCAPS_PRIMARY16BIT = 0x8;
inline constexpr uint32_t DSCAPS_CONTINUOUSRATE = 0x10;
inline constexpr uint32_t DSCAPS_EMULDRIVER = 0x20;
inline constexpr uint32_t DSCAPS_CERTIFIED = 0x40;
inline constexpr uint32_t DSCAPS_SECONDARYMONO = 0x100;
inline constexpr uint32_t DSCAPS_SECONDARYSTEREO = 0x200;
inline constexpr uint32_t DSCAPS_SECONDARY8BIT = 0x400;
inline constexpr uint32_t DSCAPS_SECONDARY16BIT = 0x800;

// The size fields keep the classic record sizes (20 and 96 bytes); the
// format reference of the description is a full pointer here.
inline constexpr uint32_t DSBUFFERDESC_SIZE = 20;
inline constexpr uint32_t DSCAPS_SIZE = 96;

struct DSBUFFERDESC {
    uint32_t dwSize = 0;
    uint32_t dwFlags = 0;
    uint32_t dwBufferBytes = 0;
    uint32_t dwReserved = 0;
    const WAVEFORMATEX* lpwfxFormat = nullptr;
};

struct DSCAPS {
    uint32_t dwSize;
    uint32_t dwFlags;
    uint32_t dwMinSecondarySampleRate;
    uint32_t dwMaxSecondarySampleRate;
    uint32_t dwPrimaryBuffers;
    uint32_t dwMaxHwMixingAllBuffers;
    uint32_t dwMaxHwMixingStaticBuffers;
    uint32_t dwMaxHwMixingStreamingBuffers;
    uint32_t dwFreeHwMixingAllBuffers;
    uint32_t dwFreeHwMixingStaticBuffers;
    uint32_t dwFreeHwMixingStreamingBuffers;
    uint32_t dwMaxHw3DAllBuffers;
    uint32_t dwMaxHw3DStaticBuffers;
    uint32_t dwMaxHw3DStreamingBuffers;
    uint32_t dwFreeHw3DAllBuffers;
    uint32_t dwFreeHw3DStaticBuffers;
    uint32_t dwFreeHw3DStreamingBuffers;
    uint32_t dwTotalHwMemBytes;
    uint32_t dwFreeHwMemBytes;
    uint32_t dwMaxContigFreeHwMemBytes;
    uint32_t dwUnlockTransferRateHwBuffers;
    uint32_t dwPlayCpuOverheadSwBuffers;
    uint32_t dwReserved1;
    uint32_t dwReserved2;
};
static_assert(sizeof(DSCAPS) == DSCAPS_SIZE);

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};

// A buffer object: a secondary buffer holds PCM memory that plays once or
// looping; the primary buffer only carries the output format. Positions and
// sizes are in bytes.
class IDirectSoundBuffer {
public:
    virtual ~IDirectSoundBuffer() = default;

    virtual HRESULT GetStatus(uint32_t* status) = 0;
    virtual HRESULT Restore() = 0;
    virtual HRESULT Lock(uint32_t offset, uint32_t bytes, void** audio1, uint32_t* audioBytes1,
                         void** audio2, uint32_t* audioBytes2, uint32_t flags) = 0;
    virtual HRESULT Unlock(void* audio1, uint32_t audioBytes1, void* audio2,
                           uint32_t audioBytes2) = 0;
    virtual HRESULT Play(uint32_t reserved, uint32_t priority, uint32_t flags) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT SetCurrentPosition(uint32_t newPosition) = 0;
    virtual HRESULT GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor) = 0;
    virtual HRESULT SetVolume(int32_t volume) = 0;
    virtual HRESULT GetVolume(int32_t* volume) = 0;
    virtual HRESULT SetPan(int32_t pan) = 0;
    virtual HRESULT GetPan(int32_t* pan) = 0;
    virtual HRESULT SetFrequency(uint32_t frequency) = 0;
    virtual HRESULT GetFrequency(uint32_t* frequency) = 0;
    virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;

    // Beyond the classic interface: plays the bytes [from, to) once, as Play
    // plays the whole buffer, at `rate` times the buffer's frequency and
    // `gain` times its volume. The frequency and volume set stay as they are;
    // the next Play plays the whole buffer as they say again.
    virtual HRESULT PlayPart(uint32_t /*from*/, uint32_t /*to*/, double /*rate*/, double /*gain*/) {
        return DSERR_UNSUPPORTED;
    }
};

using DirectSoundBufferPtr = std::shared_ptr<IDirectSoundBuffer>;

// The device object. Objects are reference counted: a slot is released by
// resetting its pointer.
class IDirectSound {
public:
    virtual ~IDirectSound() = default;

    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, DirectSoundBufferPtr* buffer,
                                      void* outer) = 0;
    // A secondary buffer over sound already in memory: it plays the
    // desc->dwBufferBytes bytes at `samples`, which `owner` keeps alive, where
    // they lie, without copying them. They are never written: the buffer's
    // first Lock gives it a copy of its own.
    virtual HRESULT CreateSoundBufferOver(const DSBUFFERDESC* desc,
                                          std::shared_ptr<const void> owner, const uint8_t* samples,
                                          DirectSoundBufferPtr* buffer) = 0;
    virtual HRESULT GetCaps(DSCAPS* caps) = 0;
    virtual HRESULT DuplicateSoundBuffer(const DirectSoundBufferPtr& original,
                                         DirectSoundBufferPtr* duplicate) = 0;
    virtual HRESULT SetCooperativeLevel(const void* window, uint32_t level) = 0;
    virtual HRESULT GetSpeakerConfig(uint32_t* config) = 0;
    virtual HRESULT SetSpeakerConfig(uint32_t config) = 0;
};

using DirectSoundPtr = std::shared_ptr<IDirectSound>;

// Entry points, null until LoadDirectSoundLibrary() has loaded the sound
// library and for the whole run when it could not.
using DirectSoundCreateProc = HRESULT (*)(const GUID* device, DirectSoundPtr* object, void* outer);
using DirectSoundEnumerateCallback = bool (*)(const GUID* device, const char* description,
                                              const char* module, void* context);
using DirectSoundEnumerateProc = HRESULT (*)(DirectSoundEnumerateCallback callback, void* context);
extern DirectSoundCreateProc DirectSoundCreate;
extern DirectSoundEnumerateProc DirectSoundEnumerateA;

// Runs on the main thread before the main form exists. When the library
// can't be loaded, says so once in a system message box and leaves the
// entry points null; the program runs on without sound.
void LoadDirectSoundLibrary(const char* soname = "libasound.so.2");
// Stops the output and releases the library, after every object is gone.
void UnloadDirectSoundLibrary();

// The sentence for a result code; codes outside the table give
// "Unrecognized Error".
QString DSErrorText(HRESULT code);
