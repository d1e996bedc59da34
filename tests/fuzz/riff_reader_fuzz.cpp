// The RIFF reader on arbitrary bytes: it must never read outside the image,
// and a range or a take it reports must lie inside it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "audio/RiffReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const riff::WaveLayout w = riff::readWave(std::span(data, size));
    if (w.outcome == riff::Outcome::Loaded &&
        (!w.formatRead || w.sampleOffset < 12 + 8 + 16 + 8 + 8 ||
         w.sampleOffset + w.sampleSize > size))
        __builtin_trap();
    if (w.outcome != riff::Outcome::Loaded && (w.sampleOffset != 0 || w.sampleSize != 0))
        __builtin_trap();
    // Takes: none, or at least two, ascending, whole frames inside the range.
    if (w.takeStarts.size() == 1 || (!w.takeStarts.empty() && w.outcome != riff::Outcome::Loaded))
        __builtin_trap();
    for (size_t i = 0; i < w.takeStarts.size(); ++i)
        if (w.takeStarts[i] >= w.sampleSize || w.takeStarts[i] % w.blockAlign != 0 ||
            (i > 0 && w.takeStarts[i] <= w.takeStarts[i - 1]))
            __builtin_trap();
    return 0;
}
