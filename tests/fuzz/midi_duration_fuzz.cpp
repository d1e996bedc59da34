// The MIDI length on arbitrary bytes: never undefined behaviour (the
// sanitizers trap on it), and a length it gives is never negative.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "media/MidiDuration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto length = midiDurationMs(input);
    if (length && *length < 0)
        __builtin_trap();
    return 0;
}
