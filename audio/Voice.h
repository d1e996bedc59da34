#pragma once

// One sound of the software mixer: PCM memory (8-bit unsigned or 16-bit
// signed, mono or stereo, any rate) played from a position, with gains and a
// rate. What a voice plays is a function of the output frame: a segment says
// where it is at one frame and how it moves on, so that any stretch of the
// output can be rendered again, sample for sample, after the fact.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace mixer {

inline constexpr uint32_t kOutputRate = 44100;
// One source frame in the 32.32 fixed point of positions and steps: exact
// sums, so that a voice rendered again from any frame lands on the same
// samples as it did the first time.
inline constexpr uint64_t kUnit = uint64_t{1} << 32;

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

// Source frames per output frame for a rate in Hz.
uint64_t stepFor(uint32_t rate);

// What a voice does from the output frame `start` on.
struct Segment {
    uint64_t start = 0;
    uint64_t position = 0;  // source position at `start`, fixed point
    uint64_t step = kUnit;  // source frames per output frame, fixed point
    bool playing = false;
    bool looping = false;
    float gainLeft = 1;
    float gainRight = 1;
    // Played once, only the source frames [from, end) sound: the voice stops
    // at `end`, and the frames around the part are silence to it. Looping
    // plays the whole memory.
    uint64_t from = 0;
    uint64_t end = UINT64_MAX;

    // The source frames [first, last) that this course plays.
    uint64_t first() const { return looping ? 0 : from; }
    uint64_t last(uint64_t totalFrames) const {
        return looping ? totalFrames : std::min(end, totalFrames);
    }

    // The same voice from `frame` (>= start) on: moved on by the frames in
    // between; a sound played once that has reached its end is stopped and
    // back at 0.
    Segment at(uint64_t frame, uint64_t totalFrames) const;
};

// Left and right gains of a volume and pan in hundredths of a dB, exactly 0
// at -10000 and below.
struct Gains {
    float left;
    float right;
};
Gains gainsFor(int32_t volume, int32_t pan);

// Builds what resampling needs; called by whoever sets a segment whose step
// is not kUnit, before the render thread meets it.
void prepareResampling();

// Adds output frames [frame, frame + count) of the segment, which starts at
// or before `frame`, into `out`.
void mixSegment(const Segment& segment, const SampleMemory& memory, uint64_t frame, float* out,
                size_t count);

}  // namespace mixer
