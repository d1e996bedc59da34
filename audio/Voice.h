#pragma once

// One playing sound of the software mixer: PCM memory (8-bit unsigned or
// 16-bit signed, mono or stereo, any rate) with its own position, gains and
// rate. Every field is guarded by the mixer's lock; the render thread mixes
// voices into interleaved stereo float frames at the output rate.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace mixer {

inline constexpr uint32_t kOutputRate = 44100;

struct PcmLayout {
    uint16_t channels = 0;       // 1 or 2
    uint16_t bitsPerSample = 0;  // 8 or 16
    uint32_t blockAlign = 0;     // channels * bytes per sample

    bool valid() const {
        return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
               blockAlign == channels * bitsPerSample / 8u;
    }
};

// Sample bytes shared by a buffer and its duplicates. `owner` keeps the bytes
// alive; they are not changed while a voice plays them.
struct SampleMemory {
    std::shared_ptr<const void> owner;
    const uint8_t* data = nullptr;
    uint32_t bytes = 0;
    PcmLayout layout;

    uint64_t frames() const { return layout.blockAlign ? bytes / layout.blockAlign : 0; }
};

struct Voice {
    std::shared_ptr<const SampleMemory> memory;
    bool playing = false;
    bool looping = false;
    uint64_t position = 0;  // frames from the start of the memory
    double fraction = 0;    // between `position` and the next frame, when resampling
    double step = 1;        // source frames per output frame
    float gainLeft = 1;
    float gainRight = 1;

    // Rate in Hz; the output rate plays the memory as it is, others resample.
    void setRate(uint32_t rate);
};

// Left and right gains of a volume and pan in hundredths of a dB, exactly 0
// at -10000 and below.
struct Gains {
    float left;
    float right;
};
Gains gainsFor(int32_t volume, int32_t pan);

// Adds `frames` output frames of the voice into `out` and advances it; a
// sound played once stops at its end and goes back to 0.
void mixVoice(Voice& voice, float* out, size_t frames);

}  // namespace mixer
